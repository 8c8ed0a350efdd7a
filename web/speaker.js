// The PC speaker in WebAudio: square waves, each note after the one before, with short ramps so
// that they do not click. The program keeps the time (a note returns after its duration), so the
// page only plays. The audio starts at the first key (browsers want a user's gesture for it).

const kVolume = 0.12;
const kRampS = 0.002;

export class Speaker {
  constructor() {
    this.context = null;
    this.muted = false;
    this.nextStart = 0;
  }

  start() {
    if (!this.context) {
      const AudioContext = window.AudioContext ?? window.webkitAudioContext;
      if (!AudioContext) return;
      this.context = new AudioContext();
    }
    if (this.context.state === 'suspended') this.context.resume();
  }

  tone(frequencyHz, seconds) {
    const context = this.context;
    if (!context || context.state !== 'running' || !(seconds > 0)) return;
    const start = Math.max(context.currentTime, this.nextStart);
    this.nextStart = start + seconds;
    if (this.muted || !(frequencyHz >= 20 && frequencyHz <= 20000)) return;
    const oscillator = context.createOscillator();
    oscillator.type = 'square';
    oscillator.frequency.value = frequencyHz;
    const gain = context.createGain();
    const ramp = Math.min(kRampS, seconds / 4);
    gain.gain.setValueAtTime(0, start);
    gain.gain.linearRampToValueAtTime(kVolume, start + ramp);
    gain.gain.setValueAtTime(kVolume, start + seconds - ramp);
    gain.gain.linearRampToValueAtTime(0, start + seconds);
    oscillator.connect(gain).connect(context.destination);
    oscillator.start(start);
    oscillator.stop(start + seconds);
  }
}
