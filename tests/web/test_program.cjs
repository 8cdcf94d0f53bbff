// Runs one window or round test program of the browser build on the game's
// page in Debian's Chromium, headless: the page as `make web` built it, with
// its font and look, starting the test program in place of the game. The
// program's output goes to this process's stdout and stderr, and its exit
// status is this process's. When it fails, or the browser or the page goes
// away under it, what the browser said follows on stderr, and it and a
// picture of the page are kept in this folder as PROGRAM-failed.log, .png.
//   node test_program.cjs PROGRAM.js SITE_DIR
'use strict';

const fs = require('node:fs');
const path = require('node:path');
const {Serve, Launch} = require('../../scripts/web-browser.cjs');

const program = path.resolve(process.argv[2] || '');
const site = path.resolve(process.argv[3] || '');
// The screen of the other platforms' window tests.
const viewport = {width: 1024, height: 768};

// The page's script without its own start of the game.
function TestLoader() {
  const loader = fs.readFileSync(path.join(site, 'loader.js'), 'utf8');
  if (!/\nStart\(\);\n$/.test(loader))
    throw new Error(`${site}/loader.js no longer ends by starting the game`);
  return loader.replace(/\nStart\(\);\n$/, '\n');
}

// The game's page, its start replaced by one that loads the test program
// once the font is loaded and hands its output and exit back.
function TestPage() {
  const page = fs.readFileSync(path.join(site, 'index.html'), 'utf8');
  const start = '<script src="loader.js"></script>';
  if (!page.includes(start))
    throw new Error(`${site}/index.html no longer starts the game with ${start}`);
  const run = `<script src="/test/loader.js"></script>
<script src="/test/${path.basename(program)}"></script>
<script>
  document.getElementById('loading').hidden = true;
  LoadFont().then(function() {
    return StartZumora({
      arguments: ['--gtest_color=no'],
      print: function(line) { TestOutput(1, line); },
      printErr: function(line) { TestOutput(2, line); },
      testsEnded: function(status) { TestExit(status); },
      onAbort: function(what) { TestOutput(2, 'aborted: ' + what); TestExit(134); },
    });
  }).catch(function(error) { TestOutput(2, String(error && error.stack || error)); TestExit(1); });
</script>`;
  return page.replace(start, run);
}

const kept = path.resolve(`${path.basename(program, '.js')}-failed`);

async function KeepFailure(browser, page) {
  const said = browser.BrowserSaid();
  fs.writeFileSync(`${kept}.log`, said);
  let picture = `${kept}.png`;
  try {
    if (!page || page.isClosed())
      throw new Error('no page');
    await page.screenshot({path: picture});
  } catch (error) {
    picture = `no picture (${error.message})`;
  }
  process.stderr.write(`the browser said (kept in ${kept}.log; the page: ${picture}):\n${said}\n`);
}

async function Main() {
  const html = TestPage();
  const loader = TestLoader();
  for (const end of ['.log', '.png'])
    fs.rmSync(kept + end, {force: true});
  const server = await Serve({'/': site, '/test/': path.dirname(program)});
  let browser, page;
  let status = 1;
  try {
    browser = await Launch();
    page = await browser.newPage();
    await page.setViewport(viewport);
    let exited, ended = false;
    const exit = new Promise(resolve => {
      exited = code => {
        ended = true;
        resolve(code);
      };
    });
    // Output in the order the program wrote it, each line once.
    await page.exposeFunction('TestOutput', (stream, line) => {
      (stream === 1 ? process.stdout : process.stderr).write(line + '\n');
    });
    await page.exposeFunction('TestExit', code => exited(code));
    page.on('error', error => {
      process.stderr.write(`the page crashed: ${error.message}\n`);
      exited(1);
    });
    browser.on('disconnected', () => {
      if (ended)
        return;
      process.stderr.write('the browser went away before the program ended\n');
      exited(1);
    });
    // The program's exit ends its runtime by throwing emscripten's
    // ExitStatus, which no caller on the page catches: that one is no error.
    page.on('pageerror', error => {
      if (/^ExitStatus|Program terminated with exit/.test(error.message))
        return;
      process.stderr.write(`page error: ${error.message}\n`);
      exited(1);
    });
    page.on('console', message => {
      if (message.type() === 'error' || message.type() === 'warning')
        process.stderr.write(`page: ${message.text()}\n`);
    });
    await page.setRequestInterception(true);
    page.on('request', request => {
      if (new URL(request.url()).pathname === '/test.html')
        request.respond({status: 200, contentType: 'text/html; charset=utf-8', body: html});
      else if (new URL(request.url()).pathname === '/test/loader.js')
        request.respond({status: 200, contentType: 'text/javascript', body: loader});
      else
        request.continue();
    });
    await page.goto(`http://127.0.0.1:${server.address().port}/test.html`);
    status = await exit;
  } finally {
    // The server closes even when Chromium did not start, or Node would wait on it.
    server.close();
    if (browser) {
      if (status !== 0)
        await KeepFailure(browser, page);
      await browser.close();
    }
  }
  return status;
}

Main().then(status => { process.exitCode = status; }, error => {
  process.stderr.write(`${error.stack || error}\n`);
  process.exitCode = 1;
});
