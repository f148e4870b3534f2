// The page's script: checks that the browser can run the program, loads it, and from then on
// draws its frames on the canvas at animation frames and hands it the mouse and the keys. The
// program itself runs on a thread of its own, or without threads between this script's turns;
// this script never waits for it.
'use strict';

(function () {
  const canvas = document.getElementById('screen');
  const notice = document.getElementById('notice');
  const fullscreenButton = document.getElementById('fullscreen');
  // Opaque and apart from the page's other drawing, which spares the browser blending and
  // compositing work at every frame of the colour cycling.
  const context = canvas.getContext('2d', {alpha: false, desynchronized: true});
  const image = context.createImageData(canvas.width, canvas.height);
  const buttonBits = [1, 4, 2];  // left, middle, right as the mouse driver counts them
  const keyUse = {browser: 0, program: 1, breakKey: 2, fullscreen: 3};
  let running = false;
  let frameRequested = false;

  // A notice over the page in Lithuanian and in English, with an optional button.
  function say(lithuanian, english, button) {
    notice.textContent = '';
    for (const [language, text] of [['lt', lithuanian], ['en', english]]) {
      const line = document.createElement('p');
      line.lang = language;
      line.textContent = text;
      notice.appendChild(line);
    }
    if (button) notice.appendChild(button);
  }

  // --- What the browser must offer.

  // Threads need memory shared between them, which browsers give only to a page that is
  // isolated from other origins. A host that does not send the headers for that gets them
  // added by the page's own service worker, after one reload. Where neither can be, the page
  // runs the viewer built without threads, which shows the same pixels.
  function chooseThreads(load) {
    if (self.crossOriginIsolated || typeof SharedArrayBuffer === 'function') {
      sessionStorage.removeItem('isolating');
      load(true);
      return;
    }
    const canIsolate = 'serviceWorker' in navigator && self.isSecureContext;
    if (canIsolate && !sessionStorage.getItem('isolating')) {
      sessionStorage.setItem('isolating', '1');
      navigator.serviceWorker.register('isolation.js')
          .then(() => navigator.serviceWorker.ready)
          .then(() => location.reload(), () => load(false));
      return;
    }
    load(false);
  }

  // The viewer with threads is built twice: with WebAssembly's 128-bit SIMD, and without it for
  // browsers that would refuse such a module. This module of one function with a SIMD
  // instruction tells them apart. The viewer without threads has no SIMD either.
  function hasSimd() {
    return WebAssembly.validate(new Uint8Array([
      0, 97, 115, 109, 1, 0, 0, 0, 1, 5, 1, 96, 0, 1, 123, 3, 2, 1, 0, 10, 10, 1, 8, 0, 65, 0,
      253, 15, 253, 98, 11,
    ]));
  }

  function viewerFor(threads) {
    if (!threads) return 'mandelbrot-single-thread.js';
    return hasSimd() ? 'mandelbrot.js' : 'mandelbrot-portable.js';
  }

  function load() {
    if (typeof WebAssembly !== 'object') {
      say('Ši naršyklė nevykdo WebAssembly, todėl programa negali veikti.',
          'This browser does not run WebAssembly, so the program cannot run.');
      return;
    }
    chooseThreads(threads => {
      const script = document.createElement('script');
      script.src = viewerFor(threads);
      script.onerror = () => say('Nepavyko įkelti programos.', 'The program could not be loaded.');
      document.body.appendChild(script);
    });
  }

  // --- The program's side, called by the program through Module.

  window.Module = {
    onRuntimeInitialized: start,
    framePosted: wantFrame,
    drawImage(bytes) {
      image.data.set(bytes);
      context.putImageData(image, 0, 0);
    },
    placeCanvas(scale, left, top) {
      const ratio = window.devicePixelRatio || 1;
      canvas.style.width = (canvas.width * scale / ratio) + 'px';
      canvas.style.height = (canvas.height * scale / ratio) + 'px';
      canvas.style.left = (left / ratio) + 'px';
      canvas.style.top = (top / ratio) + 'px';
    },
    systemEnded(status) {
      running = false;
      document.body.classList.remove('running');
      const again = document.createElement('button');
      again.type = 'button';
      again.textContent = 'Paleisti iš naujo / Start again';
      again.addEventListener('click', start);
      const how = status === 130 ? ' (Ctrl+Break)' : status !== 0 ? ' (' + status + ')' : '';
      say('Programa baigė darbą' + how + '.', 'The program has ended' + how + '.', again);
      again.focus();
    },
    print: text => console.log(text),
    printErr: text => console.error(text),
  };

  function start() {
    notice.textContent = '';
    Module._webStart();
    running = true;
    document.body.classList.add('running');
    canvas.hidden = false;
    place();
    wantFrame();
  }

  // --- Drawing: at most once per animation frame, and only when there is something new.

  function wantFrame() {
    if (frameRequested) return;
    frameRequested = true;
    requestAnimationFrame(() => {
      frameRequested = false;
      Module._webShowFrame();
    });
  }

  // The browser window's size in device pixels, as the canvas was last placed for it.
  let placedFor = null;

  function windowSize() {
    const ratio = window.devicePixelRatio || 1;
    return [Math.floor(window.innerWidth * ratio), Math.floor(window.innerHeight * ratio)];
  }

  function place() {
    const [width, height] = windowSize();
    placedFor = width + 'x' + height;
    Module._webResize(width, height);
  }

  // A canvas whose image was lost is drawn whole again at the next animation frame.
  canvas.addEventListener('contextrestored', () => {
    if (!running) return;
    Module._webLoseImage();
    wantFrame();
  });

  // --- Input, taken by the whole page from the start.

  function devicePosition(event) {
    // A new size not yet reported by a resize event, as after leaving full screen, is taken
    // in first, so that the position lands where the canvas is drawn for it.
    if (windowSize().join('x') !== placedFor) place();
    const ratio = window.devicePixelRatio || 1;
    return [Math.floor(event.clientX * ratio), Math.floor(event.clientY * ratio)];
  }

  function onPage(event) {
    return running && !(event.target instanceof HTMLButtonElement);
  }

  window.addEventListener('mousemove', event => {
    if (!running) return;
    if (Module._webMovePointer(...devicePosition(event))) wantFrame();
  });

  for (const type of ['mousedown', 'mouseup']) {
    window.addEventListener(type, event => {
      if (!onPage(event) || event.button > 2) return;
      // No text selection, no scrolling by the middle button.
      event.preventDefault();
      const bit = buttonBits[event.button];
      if (Module._webChangeButton(bit, type === 'mousedown', ...devicePosition(event))) {
        wantFrame();
      }
    });
  }

  window.addEventListener('contextmenu', event => {
    if (running) event.preventDefault();
  });

  window.addEventListener('keydown', event => {
    if (!running) return;
    const modifiers = (event.ctrlKey ? 1 : 0) | (event.altKey ? 2 : 0) | (event.metaKey ? 4 : 0);
    const use = pressKey(event.code, event.key, modifiers, event.repeat);
    if (use === keyUse.browser) return;
    event.preventDefault();
    if (use === keyUse.fullscreen && !event.repeat) toggleFullscreen();
  }, {capture: true});

  // The key's texts go on the program's stack for the call, as ccall would put them. The call
  // is made directly: while the viewer without threads waits, ccall would give a promise of
  // the answer, not the answer.
  function pressKey(code, key, modifiers, repeated) {
    const stack = Module.stackSave();
    try {
      return Module._webPressKey(onStack(code), onStack(key), modifiers, repeated);
    } finally {
      Module.stackRestore(stack);
    }
  }

  function onStack(text) {
    const size = Module.lengthBytesUTF8(text) + 1;
    const address = Module.stackAlloc(size);
    Module.stringToUTF8(text, address, size);
    return address;
  }

  function toggleFullscreen() {
    if (document.fullscreenElement) {
      document.exitFullscreen();
    } else if (document.documentElement.requestFullscreen) {
      document.documentElement.requestFullscreen().catch(() => {});
    }
  }
  fullscreenButton.addEventListener('click', toggleFullscreen);

  window.addEventListener('resize', () => {
    if (running) place();
  });

  load();
})();
