# cmake -DIN=README.md -DOUT=FILE -P user_readme.cmake: the README a user of the installed
# program reads (/usr/share/doc/quizdrill/README.gz): its title and first paragraph and the
# sections about using the program, without those about building, testing and the source tree.
cmake_minimum_required(VERSION 3.25)
set(user_sections "Where the program keeps its files" "The window" "Headless mode" "Class sets"
                  "Licence")

file(READ "${IN}" text)
string(FIND "${text}" "\n## " next)
string(SUBSTRING "${text}" 0 ${next} out)
while(next GREATER -1)
  math(EXPR start "${next} + 1")
  string(SUBSTRING "${text}" ${start} -1 rest)
  string(FIND "${rest}" "\n## " next)
  if(next GREATER -1)
    string(SUBSTRING "${rest}" 0 ${next} section)
    math(EXPR next "${next} + ${start}")
  else()
    set(section "${rest}")
  endif()
  string(REGEX MATCH "^## ([^\n]*)" heading "${section}")
  if(CMAKE_MATCH_1 IN_LIST user_sections)
    string(STRIP "${section}" section)
    string(APPEND out "\n\n${section}")
  endif()
endwhile()
file(WRITE "${OUT}" "${out}\n")
