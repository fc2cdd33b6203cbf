/*
 * Turns a SAUCE record into labelled lines of text and shows them in a message box. The summary is
 * built apart from any widget: each field is decoded, trimmed and dropped if blank, and the box
 * then takes the joined text as it is.
 */
#include "platform/sauce_box.h"

#include <QCoreApplication>
#include <QDate>
#include <QStringList>

#include "core/codepages.h"
#include "platform/chooser_placement.h"
#include "platform/message_boxes.h"
#include "platform/translations.h"

namespace glintra {

namespace {

// The record's own encoding, whatever the view's font or chosen encoding.
QString Cp437(const std::string& bytes) {
    const std::u16string text = Decode(bytes, tables::kCp437);
    return QString::fromStdU16String(text);
}

bool Blank(const QString& text) { return text.trimmed().isEmpty(); }

}  // namespace

QString SauceSummary(const SauceRecord& record) {
    QStringList lines;
    // Lines appear in the order of these calls. The value goes in by a single arg(), so a "%1"
    // inside a title stays as text.
    auto add = [&lines](const QString& label, const QString& value) {
        if (!Blank(value)) lines << label.arg(value.trimmed());
    };
    // The Russian text is also the key of the translation within its context; changing it here
    // alone loses the translated label.
    add(QCoreApplication::translate("glintra::SauceBox", "Название: %1"), Cp437(record.title));
    add(QCoreApplication::translate("glintra::SauceBox", "Автор: %1"), Cp437(record.author));
    add(QCoreApplication::translate("glintra::SauceBox", "Группа: %1"), Cp437(record.group));
    // A date that names no day is shown as written.
    const std::optional<SauceDate> d = record.Date();
    add(QCoreApplication::translate("glintra::SauceBox", "Дата: %1"),
        d ? ProgramLocale().toString(QDate(d->year, d->month, d->day), QLocale::LongFormat) : Cp437(record.date));
    // The comment's lines as they stand, without the blank ones around them.
    QStringList comment;
    // Blank lines inside the comment survive: "", "a", "", "b", "" becomes "a", "", "b".
    for (const std::string& line : record.comments) comment << Cp437(line);
    while (!comment.isEmpty() && Blank(comment.front())) comment.removeFirst();
    while (!comment.isEmpty() && Blank(comment.back())) comment.removeLast();
    // Appending a list adds its entries one by one, so each comment line gets its own row under
    // the heading.
    if (!comment.isEmpty()) lines << QCoreApplication::translate("glintra::SauceBox", "Комментарий:") << comment;
    add(QCoreApplication::translate("glintra::SauceBox", "Шрифт: %1"), Cp437(record.font));
    return lines.join(QLatin1Char('\n'));
}

// A record with nothing but blanks still brings up the box, with an empty text.
void ShowSauceBox(QWidget* parent, const SauceRecord& record) {
    const QString caption = QCoreApplication::translate("glintra::SauceBox", "Сведения о файле");
    TMessageBox box(QMessageBox::Information, caption, SauceSummary(record), QMessageBox::Ok, parent);
    box.setObjectName(QStringLiteral("FileInformationBox"));
    box.setDefaultButton(QMessageBox::Ok);
    box.setEscapeButton(QMessageBox::Ok);
    box.setWindowModality(Qt::ApplicationModal);
    ExecCentredOnScreen(box);
}

}  // namespace glintra
