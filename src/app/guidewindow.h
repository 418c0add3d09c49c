#pragma once

// The user's guide in a window of the program: the Markdown of docs/guide.md (in English
// docs/guide.en.md) with its pictures, read by Qt itself, so no viewer is needed on any system.

#include <QString>

class QWidget;

// The folder the guide is in, found from the program's own folder: "guide" beside the programs
// (Windows), share/orvel/guide beside their bin folder (Linux), the sources' docs/ (a build tree).
// The installed one when none holds the guide, so that a message names where it belongs.
QString GuideFolder();

// The guide's file in the interface's language: guide.en.md when it is English, else guide.md.
QString GuideFileName();

// Opens the guide's window (or brings it up, once open), showing GuideFileName() of folder. A
// guide that is missing or cannot be read is said in a message over parent, and nothing opens.
void ShowGuide(QWidget *parent, const QString &folder = GuideFolder());
