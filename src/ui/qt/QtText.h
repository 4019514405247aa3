#pragma once

#include <QByteArray>
#include <QString>
#include <string>

namespace pimalorvesta {

// The core keeps texts as bytes in the locale's 8-bit encoding; Qt keeps them as QString. Every
// crossing goes through these two, so the encoding is decided in one place.
inline QString ToQt(const std::string& text) {
    return QString::fromLocal8Bit(text.data(), static_cast<qsizetype>(text.size()));
}

inline std::string FromQt(const QString& text) {
    const QByteArray bytes = text.toLocal8Bit();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

} // namespace pimalorvesta
