// A fixed printer byte stream of two pages that shows every kind of mark the printer draws:
// plain, bold, italic, underlined and condensed text, single and double box lines, the three
// shades and a block, code page 437 letters, characters that need escaping, a form feed.
const kEsc = '\x1b';
const text =
  `\r\n   QUIZ DRILL  ${kEsc}Ebold${kEsc}F  ${kEsc}4italic${kEsc}5  ${kEsc}-\x01underlined${kEsc}-\x00` +
  `  \x0fcondensed text\x12\r\n\r\n` +
  '   \xc9\xcd\xcd\xcd\xcd\xbb  \xda\xc4\xc4\xc4\xbf  \xb0\xb1\xb2\xdb\r\n' +
  '   \xba 12 \xba  \xb3 + \xb3  \xdc\xdd\xde\xdf\r\n' +
  '   \xc8\xcd\xcd\xcd\xcd\xbc  \xc0\xc4\xc4\xc4\xd9\r\n\r\n' +
  '   \x81ber \xe3r\xfd "quoted" back\\slash 10% <&>\r\n\f' +
  '\r\n   page two\t17 - 5 = 12\r\n\f';

export const kSampleJob = Buffer.from(text, 'latin1');
