#pragma once
// The File Information box: what a file's SAUCE record says of it.
#include <QString>

#include "core/art/sauce.h"

class QWidget;

namespace glintra {

// The record's title, author, group, date (in the program's language), data
// type and file type, size in columns and rows, flags, font and comment lines,
// one labelled line each, texts decoded as CP437, blank ones left out.
QString SauceSummary(const SauceRecord& record);

// Shows SauceSummary in a modal box of plain text that fits the screen, with one OK.
void ShowSauceBox(QWidget* parent, const SauceRecord& record);

}  // namespace glintra
