#pragma once

#include <QByteArray>
#include <QString>
#include <string>

class QComboBox;
class QLabel;

namespace pimalorvesta {

// The core keeps texts as the bytes of the files: UTF-8 from this program, Windows-1252 from the
// Windows program of old. Every crossing into Qt goes through these, so the encoding is decided in
// one place: each line is shown in the encoding it was written in, and what the pilot types leaves as
// UTF-8.
QString ToQt(const std::string& text);
std::string FromQt(const QString& text);

// A text that came from a file is shown decoded, and the control keeps the file's bytes beside it, so
// that the text goes back out byte for byte unless the pilot changes it.
void ShowFileText(QLabel* label, const std::string& bytes);
std::string ShownBytes(const QLabel* label);

// What a list entry carries in its user role, so that a box's text goes back out as the entry's bytes.
QByteArray FileEntryData(const std::string& bytes);
// The box's text as bytes: a text that shows the same as one of the box's entries is that entry's
// bytes, whether picked or typed; anything else is what the pilot typed, in UTF-8.
std::string ShownBytes(const QComboBox* box);

} // namespace pimalorvesta
