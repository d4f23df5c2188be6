// Anki packages (.apkg, .colpkg): zip archives that hold an SQLite
// collection. Their reader is a WebAssembly module of its own
// (src/web/package_exports.cc), kept at the end of the page, its script
// and its WebAssembly compressed, in elements that no browser runs
// (cmake/page_packages.cmake): nothing of it is read before the first
// paint, and it is started only when a package is opened. What it reads
// is a text deck, which the deck import (page_import.js) then offers as
// any other.

// Every package begins as a zip archive does.
const PACKAGE_START = [0x50, 0x4B, 0x03, 0x04];

function makePackages() {
  const utf8 = new TextDecoder();
  const encoder = new TextEncoder();
  // The module, once it was asked for: a promise of it.
  let started = null;

  // An element's base64 of gzip, as bytes.
  async function unpacked(id) {
    const encoded = atob(byId(id).textContent);
    const bytes = new Uint8Array(encoded.length);
    for (let k = 0; k < encoded.length; ++k) bytes[k] = encoded.charCodeAt(k);
    const stream = new Blob([bytes]).stream().pipeThrough(new DecompressionStream("gzip"));
    return new Uint8Array(await new Response(stream).arrayBuffer());
  }

  // The module's script runs as an inline script, the one kind that the
  // page's Content-Security-Policy lets run; its WebAssembly is handed to
  // it, never fetched.
  async function start() {
    const [script, wasm] = await Promise.all([unpacked("package-reader-script"),
                                              unpacked("package-reader-wasm")]);
    const code = document.createElement("script");
    code.textContent = utf8.decode(script);
    document.head.append(code);
    return await quibmakePackages({ wasmBinary: wasm });
  }

  function reader() {
    if (started === null) {
      // A start that failed is tried again with the next package.
      started = start().catch((error) => {
        started = null;
        throw error;
      });
    }
    return started;
  }

  return {
    isPackage: (bytes) => bytes.length >= PACKAGE_START.length &&
                          PACKAGE_START.every((byte, k) => bytes[k] === byte),
    // The package read with the deck chosen ("" for every deck): what the
    // module says of it (web/package_read.h).
    async read(name, bytes, deck) {
      const module = await reader();
      const texts = [name, deck, "", ""].map((text) => {
        const encoded = encoder.encode(text + "\0");
        const place = module._malloc(encoded.length);
        module.HEAPU8.set(encoded, place);
        return place;
      });
      const place = module._malloc(Math.max(bytes.length, 1));
      module.HEAPU8.set(bytes, place);
      try {
        const start = module._quibmake_read_package(texts[0], place, bytes.length, texts[1], texts[2], texts[3]);
        // The read may have grown the memory, and with it the view.
        const heap = module.HEAPU8;
        return JSON.parse(utf8.decode(heap.subarray(start, heap.indexOf(0, start))));
      } finally {
        module._free(place);
        for (const text of texts) module._free(text);
      }
    },
  };
}

// What the status says of a package read: its collection, its cards and
// notes, and what of them is not read as it stands.
function packageSummary(read) {
  const parts = [counted(read.cards, "card", "cards") + " of " + counted(read.notes, "note", "notes")];
  if (read.suspended_cards > 0) parts.push(read.suspended_cards + " suspended in Anki");
  if (read.media_cards > 0) parts.push(read.media_cards + " naming media, which are not read");
  const problems = read.problems.length === 0 ? "" : "; " + read.problems.join("; ");
  return "an Anki package, its " + read.collection + " read: " + parts.join(", ") + problems + ".";
}
