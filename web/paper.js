// The paper of the printouts, chosen beside them: Letter or A4, remembered in this browser. The
// first guess is the system's locale (Letter in the Americas' Letter countries, A4 elsewhere);
// the address's ?paper=letter|a4 chooses for that visit.
const kKey = 'quizdrill-paper';
const kLetterRegions = new Set(['US', 'CA', 'MX', 'PH', 'CL', 'CO', 'VE', 'CR', 'GT', 'PR', 'SV', 'PA', 'DO', 'NI', 'BZ']);
const kNumbers = { letter: 1, a4: 2 };  // as the program's printer asks (printer_bridge.h)

export function guessPaper(languages) {
  for (const language of languages) {
    const region = /-([A-Z]{2})\b/i.exec(language)?.[1]?.toUpperCase();
    if (region) return kLetterRegions.has(region) ? 'letter' : 'a4';
  }
  return 'letter';
}

function remembered() {
  try {
    return localStorage.getItem(kKey);
  } catch {
    return null;  // no storage: the guess again each visit
  }
}

// Sets up the <select> and returns a function giving the paper's number for the program now.
export function initPaper(select) {
  const asked = new URLSearchParams(location.search).get('paper');
  const first = kNumbers[asked] ? asked : remembered();
  select.value = kNumbers[first] ? first : guessPaper(navigator.languages ?? [navigator.language]);
  select.addEventListener('change', () => {
    try {
      localStorage.setItem(kKey, select.value);
    } catch {
      // not remembered; still used for this visit
    }
  });
  return () => kNumbers[select.value] ?? 0;
}
