#pragma once

// The offscreen platform, on which orvel-cli draws its PDF, finds its fonts through fontconfig on
// Linux but on Windows only in one folder (Qt's own lib/fonts unless QT_QPA_FONTDIR names another):
// there it is pointed at the system's fonts folder, so the PDF is drawn in Windows' own fonts.
// Does nothing elsewhere, or when QT_QPA_FONTDIR is set. Call before the application is made.
void UseSystemFontsOffscreen();
