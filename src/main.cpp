// quizdrill: chooses the front end (a real window, or the scripted headless host) and runs the
// program on it.
int main() { return 0; }
