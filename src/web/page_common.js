// What every part of the page's script uses: its elements by id, and
// texts changed in place.

const byId = (id) => document.getElementById(id);

function element(name, text, className) {
  const made = document.createElement(name);
  if (text !== undefined) made.append(text);
  if (className) made.className = className;
  return made;
}

// Sets an element's text by changing the data of its one text node.
// Chromium ends the editor's undo group whenever script takes a node out
// of the document (textContent =, replaceChildren, remove), even far from
// the editor, so nothing that runs while the user types ever removes a
// node: texts change in place, and rows no longer needed are hidden.
function setText(target, text) {
  const node = target.firstChild;
  if (node !== null && node.nodeType === Node.TEXT_NODE && node === target.lastChild) {
    if (node.data !== text) node.data = text;
  } else if (node === null) {
    target.append(text);
  } else {
    target.textContent = text;
  }
}

// How many checks and openings have ended, on the body for a test to
// wait on.
function countUp(name) {
  document.body.dataset[name] = String(Number(document.body.dataset[name] || 0) + 1);
}

// "1 card", "2 cards".
const counted = (count, one, many) => count === 1 ? "1 " + one : count + " " + many;
