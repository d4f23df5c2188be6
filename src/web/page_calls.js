// The module's calls: the program, compiled to WebAssembly, through the
// functions it marks EMSCRIPTEN_KEEPALIVE (src/web/exports.cc,
// cards_exports.cc). Nothing else in the script reads the program's memory.
// Each call's result stays in the program until the next call of its kind.

function makeProgram() {
  const utf8 = new TextDecoder();
  const encoder = new TextEncoder();
  let input = { place: 0, size: 0 };

  const heap = () => Module.HEAPU8;
  const view = (start, size) => heap().subarray(start, start + size);
  const cString = (start) => utf8.decode(view(start, heap().indexOf(0, start) - start));
  const text = (start, size) => utf8.decode(view(start, size));

  // One block of the program's memory for what goes in, grown as needed.
  function inputPlace(size) {
    if (input.size < size) {
      if (input.place !== 0) Module._free(input.place);
      input = { place: Module._malloc(size), size: size };
    }
    return input.place;
  }
  function withName(name, call) {
    const encoded = encoder.encode(name + "\0");
    const place = Module._malloc(encoded.length);
    heap().set(encoded, place);
    const result = call(place);
    Module._free(place);
    return result;
  }
  function withBytes(bytes, call) {
    const place = inputPlace(bytes.length + 1);
    heap().set(bytes, place);
    return call(place);
  }

  // The problem kinds, the refusals among them, the ways a file opens, the
  // limits and the fields of a problem, by name, once it is loaded.
  let names = null;

  // How many characters the problems list, all told.
  function problemsCharacters(place, count) {
    if (count === 0) return 0;
    const fields = names.problem_fields;
    const last = place + fields.length * (count - 1);
    return Module.HEAP32[last + fields.indexOf("first_character")] +
           Module.HEAP32[last + fields.indexOf("characters")];
  }

  // The outcome of the last conversion.
  function outcome() {
    const problemsPlace = Module._quibmake_problems() >> 2;
    const problemCount = Module._quibmake_problem_count();
    const linesPlace = Module._quibmake_line_sizes() >> 2;
    const charactersPlace = Module._quibmake_problem_characters() >> 2;
    return {
      texts: text(Module._quibmake_texts(), Module._quibmake_texts_size()),
      questions: Module._quibmake_question_count(),
      handheld: Module._quibmake_handheld() === 1,
      offersDatabase: Module._quibmake_offers_database() === 1,
      databaseName: cString(Module._quibmake_database_name()),
      databaseSize: Module._quibmake_database_size(),
      questionFileSize: Module._quibmake_question_file_size(),
      problems: Module.HEAP32.slice(problemsPlace, problemsPlace + names.problem_fields.length * problemCount),
      characters: Module.HEAP32.slice(charactersPlace,
                                      charactersPlace + problemsCharacters(problemsPlace, problemCount)),
      offersQuestionFile: Module._quibmake_offers_question_file() === 1,
      lineSizes: Module.HEAP32.slice(linesPlace, linesPlace + 2 * Module._quibmake_line_count()),
    };
  }

  // The text's UTF-8 in the program's memory: where and how long.
  function encoded(typed) {
    const room = 3 * typed.length + 1;
    const place = inputPlace(room);
    return { place: place, size: encoder.encodeInto(typed, view(place, room)).written };
  }

  return {
    loaded() {
      names = JSON.parse(cString(Module._quibmake_names()));
      return names;
    },

    // The editor's text checked, composed first as the program composes
    // every text where it is more than ASCII.
    convertText(name, typed) {
      let { place, size } = encoded(typed);
      if (size !== typed.length) {
        place = Module._quibmake_compose(place, size);
        size = Module._quibmake_composed_size();
      }
      withName(name, (namePlace) => Module._quibmake_convert_text(namePlace, place, size));
      return outcome();
    },
    // A file's own bytes checked.
    convertBytes(name, bytes) {
      withBytes(bytes, (place) => withName(name, (namePlace) =>
          Module._quibmake_convert_bytes(namePlace, place, bytes.length)));
      return outcome();
    },

    // The files of the last conversion, still in the program's memory.
    databaseBytes: () => view(Module._quibmake_database(), Module._quibmake_database_size()),
    questionFileBytes: () => view(Module._quibmake_question_file(), Module._quibmake_question_file_size()),

    // The last conversion's database as the preview shows it: its records,
    // and one text at a time, the name as record -1.
    previewRecords: () => Module._quibmake_preview_records(),
    previewText(index) {
      const place = Module._quibmake_preview_text(index);
      return text(place, Module._quibmake_preview_text_size());
    },

    // A file opened: how it opened, by name, and what the editor then holds.
    open(name, bytes) {
      const kind = names.opened_as[withBytes(bytes, (place) =>
          withName(name, (namePlace) => Module._quibmake_open(namePlace, place, bytes.length)))];
      return { kind: kind, messages: text(Module._quibmake_opened_messages(), Module._quibmake_opened_messages_size()) };
    },
    openedText: () => text(Module._quibmake_opened_text(), Module._quibmake_opened_text_size()),
    openedQuestionFile: () => view(Module._quibmake_opened_question_file(),
                                   Module._quibmake_opened_question_file_size()).slice(),
    openedName: () => cString(Module._quibmake_opened_name()),

    // Flashcards: whether a text looks like a deck, the deck read with the
    // separators typed and the columns chosen ("" for what the deck says),
    // the quiz it imports (part 0 for the whole deck, else a part of the
    // offer's from 1), and the deck of a database.
    looksLikeDeck(name, typed) {
      const bytes = encoder.encode(typed);
      return withBytes(bytes, (place) =>
          withName(name, (namePlace) => Module._quibmake_looks_like_deck(namePlace, place, bytes.length))) === 1;
    },
    readDeck(name, bytes, field, card, question, answer) {
      return JSON.parse(withBytes(bytes, (place) => withName(name, (namePlace) =>
          withName(field, (fieldPlace) => withName(card, (cardPlace) =>
              withName(question, (questionPlace) => withName(answer, (answerPlace) =>
                  cString(Module._quibmake_read_deck(namePlace, place, bytes.length, fieldPlace, cardPlace,
                                                     questionPlace, answerPlace)))))))));
    },
    deckQuiz: (part) => text(Module._quibmake_deck_quiz(part), Module._quibmake_deck_quiz_size()),
    cards(database) {
      const start = withBytes(database, (place) => Module._quibmake_cards(place, database.length));
      return view(start, Module._quibmake_cards_size());
    },
    handheldForms: () => JSON.parse(cString(Module._quibmake_handheld_forms())),
    encode: (typed) => encoder.encode(typed),
  };
}
