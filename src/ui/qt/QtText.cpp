#include "ui/qt/QtText.h"

#include "common/TextEncoding.h"

#include <QComboBox>
#include <QLabel>
#include <QVariant>

namespace pimalorvesta {
namespace {

const char* const kFileBytesProperty = "pimalorvestaFileBytes";

QByteArray ToByteArray(const std::string& bytes) {
    return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

std::string FromByteArray(const QByteArray& bytes) {
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

} // namespace

QString ToQt(const std::string& text) {
    const std::string shown = DecodeToUtf8(text);
    return QString::fromUtf8(shown.data(), static_cast<qsizetype>(shown.size()));
}

std::string FromQt(const QString& text) {
    return FromByteArray(text.toUtf8());
}

void ShowFileText(QLabel* label, const std::string& bytes) {
    label->setText(ToQt(bytes));
    label->setProperty(kFileBytesProperty, ToByteArray(bytes));
}

std::string ShownBytes(const QLabel* label) {
    const QVariant stored = label->property(kFileBytesProperty);
    if (stored.isValid()) {
        const std::string bytes = FromByteArray(stored.toByteArray());
        if (ToQt(bytes) == label->text())
            return bytes;
    }
    return FromQt(label->text());
}

QByteArray FileEntryData(const std::string& bytes) {
    return ToByteArray(bytes);
}

std::string ShownBytes(const QComboBox* box) {
    const QString text = box->currentText();
    const int entry = box->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (entry >= 0) {
        const QVariant stored = box->itemData(entry);
        if (stored.isValid())
            return FromByteArray(stored.toByteArray());
    }
    return FromQt(text);
}

} // namespace pimalorvesta
