// Headless Firefox for the page's tests, driven by puppeteer-core over WebDriver BiDi: one
// browser with the profile folder given, one page, taking one JSON command a line on stdin and
// answering each with one JSON line on stdout ({"value": ...} or {"error": "..."}).
// Usage: node firefox_driver.js PROFILE_DIR WIDTH HEIGHT (puppeteer-core found on NODE_PATH)
'use strict';
const readline = require('readline');
const puppeteer = require('puppeteer-core');

const FIREFOX = process.env.FIREFOX || '/usr/bin/firefox-esr';
// What the page says on its console and the errors it does not catch, for a failure's report.
const log = [];

// How long a script waits for a document to run in, as the page reloads or moves.
const DOCUMENT_SECONDS = 60;

// Runs a script's body as WebDriver's "execute script" does: the arguments in `arguments`, the
// value it returns given back; asynchronous ones call the last argument with their value. As
// Chromium's driver does, it waits for the page's document to have loaded: where the page
// reloads itself to be isolated, Firefox moves it to a process of its own and shows an empty
// about:blank meanwhile, and a document may go away under the script, which then runs again
// in the next one. The script's own errors come back as its answer.
async function run(page, code, args, asynchronous, blankWanted) {
  const deadline = Date.now() + DOCUMENT_SECONDS * 1000;
  for (;;) {
    let reply;
    try {
      reply = await page.evaluate(inPage, code, args, asynchronous, blankWanted);
    } catch (error) {
      reply = {pending: error.message};
    }
    if (!('pending' in reply)) {
      if ('error' in reply) throw new Error(reply.error);
      return reply.value;
    }
    if (Date.now() > deadline)
      throw new Error(`no document to run the script in after ${DOCUMENT_SECONDS} s: ` +
                      reply.pending);
    await new Promise(resume => setTimeout(resume, 50));
  }
}

async function inPage(code, args, asynchronous, blankWanted) {
  if (location.href === 'about:blank' && !blankWanted) return {pending: 'about:blank'};
  if (document.readyState !== 'complete')
    await new Promise(loaded => addEventListener('load', loaded, {once: true}));
  try {
    const body = new Function(code);
    const value = asynchronous ? await new Promise(done => body.apply(null, [...args, done]))
                               : body.apply(null, args);
    return {value};
  } catch (error) {
    return {error: String(error && error.message || error)};
  }
}

function commands(browser, page) {
  let blankWanted = true;
  const script = asynchronous => ({code, args}) =>
    run(page, code, args, asynchronous, blankWanted);
  return {
    get: ({url}) => {
      blankWanted = url === 'about:blank';
      return page.goto(url).then(() => null);
    },
    reload: () => page.reload().then(() => null),
    title: () => page.title(),
    script: script(false),
    asyncScript: script(true),
    screenshot: () => page.screenshot({encoding: 'base64'}),
    resize: ({width, height}) => page.setViewport({width, height}).then(() => null),
    click: ({selector}) => page.click(selector).then(() => null),
    move: ({x, y}) => page.mouse.move(x, y).then(() => null),
    down: ({button}) => page.mouse.down({button}).then(() => null),
    up: ({button}) => page.mouse.up({button}).then(() => null),
    keyDown: ({key}) => page.keyboard.down(key).then(() => null),
    keyUp: ({key}) => page.keyboard.up(key).then(() => null),
    press: ({key}) => page.keyboard.press(key).then(() => null),
    log: () => log.splice(0),
    quit: () => browser.close().then(() => null),
  };
}

async function main() {
  const [profile, width, height] = process.argv.slice(2);
  const browser = await puppeteer.launch({
    browser: 'firefox',
    executablePath: FIREFOX,
    headless: true,
    userDataDir: profile,
  });
  // A tab of its own: the one Firefox starts with never has the focus, so that its document
  // would match no :focus and no :focus-visible.
  const page = await browser.newPage();
  await page.setViewport({width: Number(width), height: Number(height)});
  page.on('console', message => log.push(`console ${message.type()}: ${message.text()}`));
  page.on('pageerror', error => log.push(`page error: ${error.message}`));
  const table = commands(browser, page);
  const answer = reply => process.stdout.write(JSON.stringify(reply) + '\n');
  answer({value: await browser.version()});
  // One command at a time, in order: the next line is read once this one is answered.
  for await (const line of readline.createInterface({input: process.stdin})) {
    const {op, ...fields} = JSON.parse(line);
    try {
      answer({value: (await table[op](fields)) ?? null});
    } catch (error) {
      answer({error: String(error && error.message || error)});
    }
    if (op === 'quit') return;
  }
  // Standard input closed without a quit: the test has gone, and so does its browser.
  await browser.close();
}

main().catch(error => {
  process.stdout.write(JSON.stringify({error: `Firefox did not start: ${error.message}`}) + '\n');
  process.exit(1);
});
