// Links that play a session, as the page reads and makes them: SITE#play=DATA, DATA the
// recording's text compressed in zlib's format (with its Adler-32 check, so that a damaged link
// is told) and written in base64url without padding. The desktop's tools read and write the
// same links; the fragment never reaches a server.
'use strict';

const sessionLinks = (function () {
  const mark = '#play=';
  // The largest recording a link may hold: a hostile link is refused as it inflates past this.
  const largestRecording = 64 * 1024 * 1024;
  // The data goes into the decompression a slice at a time, so that no slice can inflate to
  // much more than a MiB beyond what was read.
  const sliceSize = 1024;

  // A link that cannot be played; the message says why.
  class LinkError extends Error {}

  function base64url(bytes) {
    let binary = '';
    for (let i = 0; i < bytes.length; i += 0x8000) {
      binary += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
    }
    return btoa(binary).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
  }

  // The bits of a last character beyond the last whole byte are not looked at, as atob does not.
  function bytesOfBase64url(text) {
    if (!/^[A-Za-z0-9_-]*$/.test(text) || text.length % 4 === 1) {
      throw new LinkError('it is damaged: its data is not base64url');
    }
    const binary = atob(text.replace(/-/g, '+').replace(/_/g, '/'));
    const bytes = new Uint8Array(binary.length);
    for (let i = 0; i < binary.length; ++i) bytes[i] = binary.charCodeAt(i);
    return bytes;
  }

  function joined(chunks, size) {
    const bytes = new Uint8Array(size);
    let at = 0;
    for (const chunk of chunks) {
      bytes.set(chunk, at);
      at += chunk.length;
    }
    return bytes;
  }

  async function allOf(readable) {
    const reader = readable.getReader();
    const chunks = [];
    let size = 0;
    for (;;) {
      const {done, value} = await reader.read();
      if (done) return joined(chunks, size);
      chunks.push(value);
      size += value.length;
    }
  }

  // Whether the address is meant as a link: its fragment starts "play=".
  function isLink(address) {
    const fragment = address.indexOf('#');
    return fragment >= 0 && address.startsWith(mark, fragment);
  }

  // The link that plays the recording's bytes from the page at site.
  async function make(site, recording) {
    const compressed = new Blob([recording]).stream().pipeThrough(new CompressionStream('deflate'));
    return site + mark + base64url(await allOf(compressed));
  }

  // Its data inflated, whole, with its check right and nothing after it.
  async function inflated(data) {
    const stream = new DecompressionStream('deflate');
    const writer = stream.writable.getWriter();
    const reader = stream.readable.getReader();
    const feeding = (async () => {
      for (let i = 0; i < data.length; i += sliceSize) {
        await writer.write(data.subarray(i, i + sliceSize));
      }
      await writer.close();
    })();
    // A refusal is the reader's to tell.
    feeding.catch(() => {});
    const chunks = [];
    let size = 0;
    for (;;) {
      let next;
      try {
        next = await reader.read();
      } catch (error) {
        throw new LinkError('it is damaged: its data does not decode');
      }
      if (next.done) return joined(chunks, size);
      size += next.value.length;
      if (size > largestRecording) {
        reader.cancel().catch(() => {});
        throw new LinkError('its recording is larger than ' + largestRecording / (1024 * 1024) +
                            ' MiB');
      }
      chunks.push(next.value);
    }
  }

  // The recording's bytes that the link holds; refused with a LinkError.
  async function read(link) {
    if (!isLink(link)) throw new LinkError('it is not a link of this program (no #play= in it)');
    return inflated(bytesOfBase64url(link.slice(link.indexOf('#') + mark.length)));
  }

  return {isLink, make, read, LinkError};
})();

if (typeof module === 'object') module.exports = sessionLinks;
