// Flashcards in. A text that looks like a deck of flashcards is offered
// for import and never imported unasked: the editor holds it as it stands
// until the offer is taken. The deck reader is the program's own
// (src/cards/), on the editor's text, so the deck reads as the page read
// the file. `imported()` follows the quiz put in the deck's place.

function makeImport(program, editor, imported, offerChanged) {
  const importRegion = byId("import");
  const importSummary = byId("import-summary");
  const importControls = byId("import-controls");
  const fieldSeparator = byId("field-separator");
  const cardSeparator = byId("card-separator");
  // The deck on offer: the file's name ("" for pasted text) and its text.
  let offeredDeck = null;

  const shownSeparator = (typed) => typed === "tab" || typed === "newline" ? typed : "\u201C" + typed + "\u201D";
  const readDeck = (field, card) => program.readDeck(offeredDeck.name, offeredDeck.bytes, field, card);

  function showOffer(deck) {
    const first = deck.first.map((card, k) => (k + 1) + ". " + card[0] + " \u2192 " + card[1]).join("; ");
    setText(importSummary, "This looks like flashcards: " + counted(deck.cards, "card", "cards") + ", with " +
            shownSeparator(deck.field_separator) + " between question and answer and " +
            shownSeparator(deck.card_separator) + " between cards" + (first === "" ? "" : ". " + first) +
            ". Import them as a quiz named " + deck.name + ", or keep the text as it is.");
  }

  // Offers the text for import where it looks like a deck.
  function offer(name, text) {
    if (!program.looksLikeDeck(name, text)) {
      withdraw();
      return;
    }
    offeredDeck = { name: name, bytes: program.encode(text) };
    const deck = readDeck("", "");
    fieldSeparator.value = deck.field_separator;
    cardSeparator.value = deck.card_separator;
    importControls.hidden = false;
    importRegion.hidden = false;
    showOffer(deck);
    offerChanged();
  }

  // The offer withdrawn, and what was said of an import.
  function withdraw() {
    const had = offeredDeck !== null;
    offeredDeck = null;
    importRegion.hidden = true;
    setText(importSummary, "");
    if (had) offerChanged();
  }

  // What the import did, said again when it is redone.
  function sayImported(text) {
    importControls.hidden = true;
    importRegion.hidden = false;
    setText(importSummary, text);
  }

  function separatorsChanged() {
    if (offeredDeck !== null) showOffer(readDeck(fieldSeparator.value, cardSeparator.value));
  }

  // The quiz in place of the deck, one step to undo; the summary then says
  // what the import changed.
  function importCards() {
    if (offeredDeck === null) return;
    const deck = readDeck(fieldSeparator.value, cardSeparator.value);
    const text = program.deckQuiz();
    const step = editor.putStep(text, { name: deck.file_name });
    offeredDeck = null;
    editor.changed();
    step.said.summary = "Imported " + counted(deck.cards, "card", "cards") + " as the quiz " + deck.name + ": " +
        (deck.changes.length === 0 ? "nothing changed" : deck.changes.join("; ")) + ". Ctrl+Z undoes the import.";
    sayImported(step.said.summary);
    imported();
    editor.focus();
  }

  byId("import-cards").addEventListener("click", importCards);
  byId("keep-text").addEventListener("click", function () {
    withdraw();
    editor.focus();
  });
  fieldSeparator.addEventListener("input", separatorsChanged);
  cardSeparator.addEventListener("input", separatorsChanged);

  return {
    offer: offer,
    withdraw: withdraw,
    sayImported: sayImported,
    offered: () => offeredDeck !== null,
    // The name of the file whose deck is offered ("" for pasted text), or
    // null.
    offeredName: () => offeredDeck === null ? null : offeredDeck.name,
  };
}
