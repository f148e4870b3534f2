// The page's script: checks that the browser can run the program, loads it, and from then on
// draws its frames on the canvas at animation frames and hands it the mouse, the touches and
// the keys, from the keyboard or the page's keypad. The program itself runs on a thread of its
// own, or without threads between this script's turns; this script never waits for it.
'use strict';

(function () {
  const canvas = document.getElementById('screen');
  const notice = document.getElementById('notice');
  const fullscreenButton = document.getElementById('fullscreen');
  const screenshotButton = document.getElementById('screenshot');
  const paceButton = document.getElementById('pace');
  const recordButton = document.getElementById('record');
  const playButton = document.getElementById('play');
  const recordingFile = document.getElementById('recording-file');
  const shareButton = document.getElementById('share');
  const stage = document.getElementById('stage');
  const panel = document.getElementById('panel');
  const keypad = document.getElementById('keypad');
  const keypadButton = document.getElementById('keys');
  const holdMark = document.getElementById('hold-mark');
  // Opaque and apart from the page's other drawing, which spares the browser blending and
  // compositing work at every frame of the colour cycling.
  const context = canvas.getContext('2d', {alpha: false, desynchronized: true});
  const image = context.createImageData(canvas.width, canvas.height);
  const buttonBits = [1, 4, 2];  // left, middle, right as the mouse driver counts them
  const keyUse = {
    browser: 0, program: 1, breakKey: 2, fullscreen: 3, pace: 4, screenshot: 5, film: 6,
    repeat: 7,
  };
  const title = document.title;
  // What the title keeps saying for the rest of the run, after the program's name.
  let lastingNotice = '';
  let started = false;
  let running = false;
  let frameRequested = false;
  // A recording is to be played once the running program has ended.
  let playPending = false;
  // The render's pace, kept for the runs to come.
  let periodPace = false;

  // A notice over the page in Lithuanian and in English, with what goes below it (a button).
  function say(lithuanian, english, ...below) {
    notice.textContent = '';
    for (const [language, text] of [['lt', lithuanian], ['en', english]]) {
      const line = document.createElement('p');
      line.lang = language;
      line.textContent = text;
      notice.appendChild(line);
    }
    notice.append(...below);
  }

  // --- What the browser must offer.

  // The page's service worker, registered on every host: it keeps the site's files so that the
  // page starts without the network after one visit. Null where the browser has none for it.
  function registerWorker() {
    if (!('serviceWorker' in navigator) || !self.isSecureContext) return null;
    return navigator.serviceWorker.register('isolation.js');
  }

  // Threads need memory shared between them, which browsers give only to a page that is
  // isolated from other origins. A host that does not send the headers for that gets them
  // added by the page's own service worker, after one reload. Where neither can be, the page
  // runs the viewer built without threads, which shows the same pixels.
  function chooseThreads(load) {
    const registration = registerWorker();
    if (self.crossOriginIsolated || typeof SharedArrayBuffer === 'function') {
      sessionStorage.removeItem('isolating');
      // A host that refuses the worker, or is out of reach, leaves the page as it runs.
      if (registration) registration.catch(() => {});
      load(true);
      return;
    }
    if (registration && !sessionStorage.getItem('isolating')) {
      sessionStorage.setItem('isolating', '1');
      registration.then(() => navigator.serviceWorker.ready)
          .then(reloadToIsolate, () => load(false));
      return;
    }
    if (registration) registration.catch(() => {});
    load(false);
  }

  // Chromium keeps the document that reloads itself here in its back/forward cache, and the
  // browser's reloads of the isolated page bring that one back as it was: not isolated, blank,
  // its reload made. Brought back so, it reloads again, through the worker.
  function reloadToIsolate() {
    window.addEventListener('pageshow', event => {
      if (event.persisted) location.reload();
    });
    location.reload();
  }

  // Each viewer, with threads and without, is built twice: with WebAssembly's 128-bit SIMD, and
  // without it for browsers that would refuse such a module. This module of one function with
  // a SIMD instruction tells them apart.
  function hasSimd() {
    return WebAssembly.validate(new Uint8Array([
      0, 97, 115, 109, 1, 0, 0, 0, 1, 5, 1, 96, 0, 1, 123, 3, 2, 1, 0, 10, 10, 1, 8, 0, 65, 0,
      253, 15, 253, 98, 11,
    ]));
  }

  function viewerFor(threads) {
    const viewer = threads ? 'mandelbrot' : 'mandelbrot-single-thread';
    return viewer + (hasSimd() ? '.js' : '-portable.js');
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
    onRuntimeInitialized: startOrPlayLink,
    framePosted: wantFrame,
    drawImage(bytes, playing) {
      image.data.set(bytes);
      context.putImageData(image, 0, 0);
      document.body.classList.toggle('playing', !!playing);
    },
    placeCanvas(left, top, width, height) {
      const ratio = window.devicePixelRatio || 1;
      canvasPlace = {left, top, width, height};
      canvas.style.width = (width / ratio) + 'px';
      canvas.style.height = (height / ratio) + 'px';
      canvas.style.left = (left / ratio) + 'px';
      canvas.style.top = (top / ratio) + 'px';
    },
    systemEnded(status) {
      running = false;
      document.body.classList.remove('running');
      if (playPending) {
        playPending = false;
        start();
        return;
      }
      stopFilming();
      const how = status === 130 ? ' (Ctrl+Break)' : status !== 0 ? ' (' + status + ')' : '';
      const again = startAgainButton();
      say('Programa baigė darbą' + how + '.', 'The program has ended' + how + '.', again);
      again.focus();
    },
    downloadScreen(bytes) {
      const name = timestamped('png');
      download(new Blob([bytes], {type: 'image/png'}), name);
      notify(name);
    },
    downloadRecording(bytes) {
      download(new Blob([bytes], {type: 'text/plain'}), timestamped('replay'));
    },
    shareRecording(bytes) {
      sessionLinks.make(siteAddress(), bytes).then(showLink);
    },
    recordingFailed() {
      lastingNotice = 'the recording ran out of memory';
      document.title = titleNow();
      say('Įrašui nebeužtenka atminties: jis baigiasi čia, o atsisiųstas turės seansą iki šios ' +
              'vietos.',
          'The recording has run out of memory: it ends here, and its download holds the ' +
              'session up to now.',
          okButton());
    },
    print: text => console.log(text),
    printErr: text => console.error(text),
  };

  function startAgainButton() {
    const again = document.createElement('button');
    again.type = 'button';
    again.textContent = 'Paleisti iš naujo / Start again';
    again.addEventListener('click', start);
    return again;
  }

  // Clears the notice, for one that does not stop the program.
  function okButton() {
    const button = document.createElement('button');
    button.type = 'button';
    button.textContent = 'Gerai / OK';
    button.addEventListener('click', () => notice.textContent = '');
    return button;
  }

  function start() {
    started = true;
    lastingNotice = '';
    document.title = title;
    document.body.classList.remove('playing');
    notice.textContent = '';
    Module._webStart();
    Module._webSetPace(periodPace);
    running = true;
    document.body.classList.add('running');
    // Placed before it shows: shown at its own 640 pixels first, it would widen a phone's page
    // to them for a moment, and the window's size read for the place would be that page's.
    place();
    canvas.hidden = false;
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

  // --- Where the canvas goes: centred in the whole window where the panel of buttons fits
  // beside it there, as in a large window; else in the room the panel leaves (the stage). The
  // program chooses the scale in either (page/canvas_place.h).

  // The browser window's size in device pixels, as the canvas was last placed for it, and the
  // place it was given there, in device pixels.
  let placedFor = null;
  let canvasPlace = null;

  function windowSize() {
    const ratio = window.devicePixelRatio || 1;
    return [Math.floor(window.innerWidth * ratio), Math.floor(window.innerHeight * ratio)];
  }

  function place() {
    const [width, height] = windowSize();
    placedFor = width + 'x' + height;
    Module._webResize(0, 0, width, height);
    if (!overlaps(canvasPlace, deviceRect(panel))) return;
    const room = deviceRect(stage);
    Module._webResize(room.left, room.top, room.width, room.height);
  }

  // The element's rectangle in device pixels, the whole ones within it.
  function deviceRect(element) {
    const ratio = window.devicePixelRatio || 1;
    const r = element.getBoundingClientRect();
    const left = Math.ceil(r.left * ratio), top = Math.ceil(r.top * ratio);
    return {left, top, width: Math.floor(r.right * ratio) - left,
            height: Math.floor(r.bottom * ratio) - top};
  }

  function overlaps(a, b) {
    return a.left < b.left + b.width && b.left < a.left + a.width &&
        a.top < b.top + b.height && b.top < a.top + a.height;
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
    return running && !(event.target instanceof HTMLButtonElement) &&
        !(event.target instanceof HTMLInputElement);
  }

  // Each gives the program the mouse at a page position: an event, or where one was.
  function changeButton(bit, down, position) {
    if (Module._webChangeButton(bit, down, ...devicePosition(position))) wantFrame();
  }

  function movePointer(position) {
    if (Module._webMovePointer(...devicePosition(position))) wantFrame();
  }

  window.addEventListener('mousemove', event => {
    if (running) movePointer(event);
  });

  for (const type of ['mousedown', 'mouseup']) {
    window.addEventListener(type, event => {
      if (!onPage(event) || event.button > 2) return;
      // No text selection, no scrolling by the middle button.
      event.preventDefault();
      changeButton(buttonBits[event.button], type === 'mousedown', event);
    });
  }

  // --- Touch and pen, as the mouse's buttons: a finger that moves is the left button pressed
  // where it touched and dragged, one that lifts first a click there, and one held still the
  // right button until it lifts. The program's pointer follows the finger. A tap's press and
  // release reach the program together when the finger lifts, which loses neither: each
  // button change is the input of polls of its own (live/input_queue.h). One finger at a time
  // is the program's; the others are left alone.

  // How far a finger may wander, in CSS pixels, and how long it is held still, in
  // milliseconds, to be taken for the right button.
  const touchSlop = 8;
  const holdTime = 500;
  // The finger on the page: its pointer, where it touched, the button it holds (0 while that
  // is not yet known) and the timer of its hold.
  let contact = null;

  function ofContact(event) {
    return contact !== null && event.pointerId === contact.id;
  }

  function wandered(event) {
    return Math.hypot(event.clientX - contact.start.clientX,
                      event.clientY - contact.start.clientY) > touchSlop;
  }

  function pressContact(bit) {
    clearTimeout(contact.timer);
    contact.bit = bit;
    changeButton(bit, true, contact.start);
  }

  function hold() {
    pressContact(buttonBits[2]);
    holdMark.style.left = contact.start.clientX + 'px';
    holdMark.style.top = contact.start.clientY + 'px';
    holdMark.hidden = false;
  }

  // The finger lifts, or the browser takes it away: a press not yet made is a click where it
  // touched when it lifts, nothing when it is taken.
  function endContact(event, lifted) {
    clearTimeout(contact.timer);
    if (contact.bit) {
      changeButton(contact.bit, false, event);
    } else if (lifted) {
      pressContact(buttonBits[0]);
      changeButton(contact.bit, false, contact.start);
    }
    holdMark.hidden = true;
    contact = null;
  }

  window.addEventListener('pointerdown', event => {
    if (event.pointerType === 'mouse') return;
    if (event.pointerType === 'touch') showKeypadForTouch();
    // No mouse events made up from the touch, which would move the program's pointer again,
    // and no focus taken from where the keys go; a button still gets its click.
    if (!(event.target instanceof HTMLInputElement)) event.preventDefault();
    if (!onPage(event) || contact !== null) return;
    contact = {
      id: event.pointerId,
      start: {clientX: event.clientX, clientY: event.clientY},
      bit: 0,
      timer: setTimeout(hold, holdTime),
    };
    movePointer(event);
  });

  window.addEventListener('pointermove', event => {
    if (event.pointerType === 'mouse' || !running) return;
    if (ofContact(event)) {
      if (!contact.bit && wandered(event)) pressContact(buttonBits[0]);
      movePointer(event);
    } else if (contact === null && event.pointerType === 'pen') {
      // A pen above the screen points as a mouse does.
      movePointer(event);
    }
  });

  window.addEventListener('pointerup', event => {
    if (ofContact(event)) endContact(event, running);
  });
  window.addEventListener('pointercancel', event => {
    if (ofContact(event)) endContact(event, false);
  });

  window.addEventListener('contextmenu', event => {
    if (running) event.preventDefault();
  });

  window.addEventListener('keydown', event => {
    if (!running) return;
    const modifiers = (event.ctrlKey ? 1 : 0) | (event.altKey ? 2 : 0) | (event.metaKey ? 4 : 0);
    const use = pressKey(event.code, event.key, modifiers, event.repeat);
    if (use === keyUse.browser) return;
    event.preventDefault();
    if (use === keyUse.fullscreen) toggleFullscreen();
    if (use === keyUse.pace) togglePace();
    if (use === keyUse.screenshot) Module._webDownloadScreen();
    if (use === keyUse.film) toggleFilming();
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

  // --- The keypad: the keys the program reads, for a screen without a keyboard, typed as the
  // keyboard types them. Shown on a screen of fingers, or from the first touch, and shown or
  // hidden by its button; the canvas is placed again for the room it leaves.

  // The keyboard's code and key for each key of the pad, by its name in a replay script.
  function padKey(name) {
    if (name === 'Esc') return ['Escape', 'Escape'];
    if (name === 'Backspace') return ['Backspace', 'Backspace'];
    if (name === '-') return ['Minus', '-'];
    if (name >= '0' && name <= '9') return ['Digit' + name, name];
    return ['Key' + name.toUpperCase(), name];
  }

  // Until the keypad's button is used, the page decides.
  let keypadChosen = false;

  function showKeypad(shown) {
    keypad.hidden = !shown;
    keypadButton.setAttribute('aria-pressed', String(shown));
    if (running) place();
  }

  function showKeypadForTouch() {
    if (!keypadChosen && keypad.hidden) showKeypad(true);
  }

  keypadButton.addEventListener('click', () => {
    keypadChosen = true;
    showKeypad(keypad.hidden);
  });
  // A press on a key takes no focus, so that the keyboard's keys go on where they went.
  for (const type of ['pointerdown', 'mousedown']) {
    keypad.addEventListener(type, event => event.preventDefault());
  }
  keypad.addEventListener('click', event => {
    const name = event.target.dataset.key;
    if (running && name) pressKey(...padKey(name), 0, false);
  });
  showKeypad(matchMedia('(pointer: coarse)').matches);

  function onStack(text) {
    const size = Module.lengthBytesUTF8(text) + 1;
    const address = Module.stackAlloc(size);
    Module.stringToUTF8(text, address, size);
    return address;
  }

  // The title says for a few seconds what F10, F12 or F9 has done, as the window's does, after
  // the notice that lasts.
  let noticeTimer = null;

  function titleNow() {
    return lastingNotice ? title + ' - ' + lastingNotice : title;
  }

  function notify(message) {
    document.title = titleNow() + ' - ' + message;
    clearTimeout(noticeTimer);
    noticeTimer = setTimeout(() => document.title = titleNow(), 4000);
  }

  function togglePace() {
    periodPace = !periodPace;
    Module._webSetPace(periodPace);
    document.body.classList.toggle('period', periodPace);
    notify(periodPace ? 'period pace' : 'full pace');
  }
  paceButton.addEventListener('click', () => {
    if (running) togglePace();
  });
  screenshotButton.addEventListener('click', () => {
    if (started) Module._webDownloadScreen();
  });

  // --- Filming: the canvas as drawn, the program's frames and its pointer, recorded by the
  // browser as WebM at the canvas's own rate (a frame whenever the page draws one), and
  // downloaded when filming stops, by the button, F9 or the program's end. A film cannot be
  // saved from a page that is going away, so leaving the page while filming asks first.

  const filmButton = document.getElementById('film');
  const canFilm =
      typeof MediaRecorder === 'function' && typeof canvas.captureStream === 'function';
  const filmType = ['video/webm;codecs=vp9', 'video/webm;codecs=vp8', 'video/webm'].find(
      type => canFilm && MediaRecorder.isTypeSupported(type));
  const filmRefusal = whyNoFilm();

  // Why this browser cannot film, in Lithuanian and in English; null where it can.
  function whyNoFilm() {
    if (!canFilm) {
      return ['Ši naršyklė negali filmuoti ekrano (nėra MediaRecorder arba captureStream)',
              'This browser cannot film the screen (it lacks MediaRecorder or captureStream)'];
    }
    if (!filmType) {
      return ['Ši naršyklė negali įrašyti WebM vaizdo', 'This browser cannot record WebM video'];
    }
    return null;
  }

  // While the page films: its recorder, and the promise of the recorder's start.
  let film = null;

  function showFilming(filming) {
    filmButton.setAttribute('aria-pressed', String(filming));
    filmButton.title = filming ? 'Baigti filmuoti ir atsisiųsti / Stop filming and download (F9)' :
                                 'Filmuoti ekraną kaip WebM / Film the screen as WebM (F9)';
  }

  function startFilming() {
    const stream = canvas.captureStream();
    const recorder = new MediaRecorder(stream, {mimeType: filmType});
    const parts = [];
    const name = timestamped('webm');
    recorder.addEventListener('dataavailable', event => parts.push(event.data));
    // Also when the browser stops the recorder itself, as after an error: what it has is kept.
    recorder.addEventListener('stop', () => {
      for (const track of stream.getTracks()) track.stop();
      if (film && film.recorder === recorder) {
        film = null;
        showFilming(false);
      }
      download(new Blob(parts, {type: recorder.mimeType}), name);
      notify(name);
    });
    // The recorder starts once it has its first frame; stopped before, it would give a file
    // without one, not even a video, so a stop waits for the start.
    const started = new Promise(resolve => recorder.addEventListener('start', resolve));
    recorder.start();
    film = {recorder, started};
    showFilming(true);
    notify('filming');
    // The stream has a frame only when the canvas is drawn: the screen as it stands is drawn
    // again to be the film's first, even when nothing moves.
    context.putImageData(image, 0, 0);
  }

  function stopFilming() {
    if (!film) return;
    const {recorder, started} = film;
    film = null;
    showFilming(false);
    started.then(() => recorder.stop());
  }

  function toggleFilming() {
    if (filmRefusal) {
      notify(filmRefusal[1]);
    } else if (film) {
      stopFilming();
    } else {
      startFilming();
    }
  }

  if (filmRefusal) {
    filmButton.disabled = true;
    filmButton.title = filmRefusal.join(' / ');
  }
  filmButton.addEventListener('click', () => {
    if (running) toggleFilming();
  });
  window.addEventListener('beforeunload', event => {
    if (!film) return;
    event.preventDefault();
    event.returnValue = '';
  });

  function toggleFullscreen() {
    if (document.fullscreenElement) {
      document.exitFullscreen();
    } else if (document.documentElement.requestFullscreen) {
      document.documentElement.requestFullscreen().catch(() => {});
    }
  }
  fullscreenButton.addEventListener('click', toggleFullscreen);

  // --- Recordings: every run is recorded from its start, and the recording so far downloads
  // as a replay script; a recording chosen or dropped on the page plays from the program's
  // start at its recorded pace, until the user's first button or key takes over.

  function timestamped(extension) {
    const now = new Date();
    const two = n => String(n).padStart(2, '0');
    return 'mandelbrot-' + now.getFullYear() + two(now.getMonth() + 1) + two(now.getDate()) +
        '-' + two(now.getHours()) + two(now.getMinutes()) + two(now.getSeconds()) + '.' +
        extension;
  }

  function download(blob, name) {
    const link = document.createElement('a');
    link.href = URL.createObjectURL(blob);
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    // The browser has the file's contents once the download has begun.
    setTimeout(() => URL.revokeObjectURL(link.href), 60000);
  }

  recordButton.addEventListener('click', () => {
    if (started) Module._webDownloadRecording();
  });

  function play(file) {
    if (!file || !started) return;
    file.arrayBuffer().then(buffer => {
      playRecording(new Uint8Array(buffer), refusal => refusePlaying(file.name, refusal));
    });
  }

  // Plays the recording's bytes from the program's start, or refuses them with the reason.
  function playRecording(bytes, refuse) {
    Module.chosenBytes = bytes;
    // Called directly, the answer at once, as a viewer that shares the page's thread needs.
    const refusal = Module.UTF8ToString(Module._webReadRecording(bytes.length));
    Module.chosenBytes = null;
    if (refusal) {
      refuse(refusal);
    } else if (running) {
      // A recording starts where the program starts: the running one ends first.
      playPending = true;
      Module._webEnd();
    } else {
      start();
    }
  }

  function refusePlaying(name, refusal) {
    const button = running ? okButton() : startAgainButton();
    say('Įrašo „' + name + '“ negalima rodyti: ' + refusal,
        'The recording "' + name + '" cannot be played: ' + refusal, button);
  }

  // --- Links: the page's address with a recording in its fragment (link.js) plays it as a
  // recording dropped on the page does. A link that cannot be played is refused and the program
  // starts as usual.

  function startOrPlayLink() {
    if (location.hash) {
      playLink(location.href);
    } else {
      start();
    }
  }

  function playLink(link) {
    sessionLinks.read(link).then(
        bytes => playRecording(bytes, refusal => refuseLink('its recording is not a script: ' +
                                                             refusal)),
        error => refuseLink(error instanceof sessionLinks.LinkError ? error.message : String(error)));
  }

  function refuseLink(refusal) {
    if (!started) start();
    const button = running ? okButton() : startAgainButton();
    say('Nuorodos negalima rodyti: ' + refusal, 'The link cannot be played: ' + refusal, button);
  }

  // A link pasted into the address bar of the open page changes its fragment alone.
  window.addEventListener('hashchange', () => {
    if (started && location.hash) playLink(location.href);
  });

  // The page's own address, without the fragment.
  function siteAddress() {
    return location.href.split('#')[0];
  }

  shareButton.addEventListener('click', () => {
    if (started) Module._webShareRecording();
  });

  // Shows the link in a field to select, and copies it where the browser lets the page.
  function showLink(link) {
    const field = document.createElement('input');
    field.id = 'link';
    field.readOnly = true;
    field.value = link;
    field.setAttribute('aria-label', 'Nuoroda / Link');
    const shown = (lithuanian, english) => {
      say(lithuanian, english, field, okButton());
      field.focus();
      field.select();
    };
    const copying = navigator.clipboard ? navigator.clipboard.writeText(link) : Promise.reject();
    copying.then(
        () => shown('Nuoroda, kuri parodo šią sesiją, nukopijuota:',
                    'The link that plays this session is copied:'),
        () => shown('Nuoroda, kuri parodo šią sesiją (nukopijuokite ją):',
                    'The link that plays this session (copy it):'));
  }

  playButton.addEventListener('click', () => recordingFile.click());
  recordingFile.addEventListener('change', () => {
    play(recordingFile.files[0]);
    recordingFile.value = '';
  });
  window.addEventListener('dragover', event => event.preventDefault());
  window.addEventListener('drop', event => {
    event.preventDefault();
    play(event.dataTransfer.files[0]);
  });

  window.addEventListener('resize', () => {
    if (running) place();
  });

  load();
})();
