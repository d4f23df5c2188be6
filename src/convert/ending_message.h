#ifndef QUIBMAKE_CONVERT_ENDING_MESSAGE_H
#define QUIBMAKE_CONVERT_ENDING_MESSAGE_H

#include "convert/outcome.h"
#include "io/console.h"

// The message that says why a conversion stopped; nothing for one that
// converted, whose report came before the database was written.
void print_ending_message(Console& console, const ConversionOutcome& outcome);

// What the replacement of the database told besides, each a line of its
// own after the ending's message: what a new database in place did not
// keep, then a temporary file left behind.
void print_replacement_report(Console& console, const ConversionOutcome& outcome);

#endif
