// The page's links under node, for the tests that hold them to the desktop's:
//   node page_link.js make SITE <RECORDING    prints the link of the recording
//   node page_link.js read <LINK              writes the recording the link holds, or the
//                                             refusal on standard error with status 1
'use strict';
const path = require('path');
const links = require(path.join(__dirname, '../../src/frontends/page/link.js'));

async function main() {
  const input = require('fs').readFileSync(0);
  if (process.argv[2] === 'make') {
    process.stdout.write(await links.make(process.argv[3], input) + '\n');
    return;
  }
  try {
    process.stdout.write(await links.read(input.toString('latin1').trimEnd()));
  } catch (error) {
    if (!(error instanceof links.LinkError)) throw error;
    process.stderr.write(error.message + '\n');
    process.exitCode = 1;
  }
}

main();
