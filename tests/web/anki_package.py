#!/usr/bin/env python3
"""Writes the page test's Anki package, a legacy one as Anki 2.1 exports it
(a zip holding collection.anki2, an SQLite file, and its media list):

    python3 anki_package.py OUT.apkg          the package
    python3 anki_package.py OUT.apkg --bare   a zip with the media list alone
    python3 anki_package.py OUT.apkg --notes N   N more Basic notes in French

Two note types, Basic and "Basic (and reversed card)", and the decks
Default, Languages, Languages::French and Languages::German. French holds
two Basic notes (chien/dog, chat/cat), German one reversed note (Hund/dog),
which makes two cards. The schema is Anki's of collection.anki2: the note
types and decks as JSON in the col table."""

import json
import os
import sqlite3
import sys
import tempfile
import zipfile

SCHEMA = """
CREATE TABLE col (id integer primary key, crt integer not null, mod integer not null,
  scm integer not null, ver integer not null, dty integer not null, usn integer not null,
  ls integer not null, conf text not null, models text not null, decks text not null,
  dconf text not null, tags text not null);
CREATE TABLE notes (id integer primary key, guid text not null, mid integer not null,
  mod integer not null, usn integer not null, tags text not null, flds text not null,
  sfld integer not null, csum integer not null, flags integer not null, data text not null);
CREATE TABLE cards (id integer primary key, nid integer not null, did integer not null,
  ord integer not null, mod integer not null, usn integer not null, type integer not null,
  queue integer not null, due integer not null, ivl integer not null, factor integer not null,
  reps integer not null, lapses integer not null, left integer not null, odue integer not null,
  odid integer not null, flags integer not null, data text not null);
CREATE TABLE revlog (id integer primary key, cid integer not null, usn integer not null,
  ease integer not null, ivl integer not null, lastIvl integer not null, factor integer not null,
  time integer not null, type integer not null);
CREATE TABLE graves (usn integer not null, oid integer not null, type integer not null);
"""

ANSWER = "{{FrontSide}}\n\n<hr id=answer>\n\n"


def field(name, ord):
    return {"name": name, "ord": ord, "sticky": False, "rtl": False, "font": "Arial", "size": 20}


def template(name, ord, question, answer):
    return {"name": name, "ord": ord, "qfmt": question, "afmt": answer, "did": None,
            "bqfmt": "", "bafmt": ""}


def note_type(id, name, templates):
    return {"id": id, "name": name, "type": 0, "mod": 0, "usn": 0, "sortf": 0, "did": 1,
            "tmpls": templates, "flds": [field("Front", 0), field("Back", 1)], "css": "",
            "latexPre": "", "latexPost": "", "req": [], "tags": [], "vers": []}


BASIC, REVERSED = 1342697561419, 1342697561420
MODELS = {
    str(BASIC): note_type(BASIC, "Basic", [template("Card 1", 0, "{{Front}}", ANSWER + "{{Back}}")]),
    str(REVERSED): note_type(REVERSED, "Basic (and reversed card)", [
        template("Card 1", 0, "{{Front}}", ANSWER + "{{Back}}"),
        template("Card 2", 1, "{{Back}}", ANSWER + "{{Front}}")]),
}
DECK_NAMES = {1: "Default", 1500000000001: "Languages", 1500000000002: "Languages::French",
              1500000000003: "Languages::German"}
DECKS = {str(id): {"id": id, "name": name, "mod": 0, "usn": 0, "dyn": 0, "conf": 1, "desc": "",
                   "collapsed": False, "newToday": [0, 0], "revToday": [0, 0],
                   "lrnToday": [0, 0], "timeToday": [0, 0]}
         for id, name in DECK_NAMES.items()}
# (note id, note type, fields, deck): the notes in the order they were made.
NOTES = [(1600000000001, BASIC, ["chien", "dog"], 1500000000002),
         (1600000000002, BASIC, ["chat", "cat"], 1500000000002),
         (1600000000003, REVERSED, ["Hund", "dog"], 1500000000003)]


def collection(path, more):
    notes = NOTES + [(1610000000000 + k, BASIC, [f"question {k} " + "q" * 80, f"answer {k} " + "a" * 80],
                      1500000000002) for k in range(more)]
    db = sqlite3.connect(path)
    db.executescript(SCHEMA)
    db.execute("INSERT INTO col VALUES (1, 1600000000, 0, 0, 11, 0, 0, 0, '{}', ?, ?, '{}', '{}')",
               (json.dumps(MODELS), json.dumps(DECKS)))
    card = 1700000000000
    for id, mid, fields, did in notes:
        db.execute("INSERT INTO notes VALUES (?, ?, ?, 0, 0, '', ?, ?, 0, 0, '')",
                   (id, "g" + str(id), mid, "\x1f".join(fields), fields[0]))
        for ord in range(len(MODELS[str(mid)]["tmpls"])):
            card += 1
            db.execute("INSERT INTO cards VALUES (?, ?, ?, ?, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, '')",
                       (card, id, did, ord))
    db.commit()
    db.close()


def main():
    out, options = sys.argv[1], sys.argv[2:]
    bare = "--bare" in options
    more = int(options[options.index("--notes") + 1]) if "--notes" in options else 0
    with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED) as package:
        if not bare:
            folder = os.path.dirname(os.path.abspath(out))
            with tempfile.TemporaryDirectory(dir=folder) as work:
                made = os.path.join(work, "collection.anki2")
                collection(made, more)
                package.write(made, "collection.anki2")
        package.writestr("media", "{}")


main()
