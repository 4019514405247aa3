#pragma once

#include <QByteArray>
#include <QString>
#include <ostream>

// Failed comparisons show Qt texts as text, not as their bytes. Every test file that compares Qt
// texts must see these, or the printers the compiler makes for them would differ between files.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QByteArray& bytes, std::ostream* out) {
    *out << '"' << bytes.toStdString() << '"';
}
