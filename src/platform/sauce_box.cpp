/*
 * Turns a SAUCE record into labelled lines of text and shows them in a modal message box.
 * ShowSauceBox asks SauceSummary for the whole text, and SauceSummary takes the fields in a fixed
 * order, passing the byte strings through Cp437 and the numeric codes through the name helpers. A
 * helper that has nothing to say returns an empty string, and the summary then leaves that line
 * out. The helpers keep no state, so the text depends only on the record, the installed
 * translation and the program's locale.
 */
#include "platform/sauce_box.h"

#include <QCoreApplication>
#include <QDate>
#include <QStringList>
#include <cstdint>
#include <iterator>
#include <optional>

#include "core/text/codepages.h"
#include "platform/chooser_placement.h"
#include "platform/message_boxes.h"
#include "platform/translations.h"

namespace glintra {

// The box's texts, in one translation context.
class SauceBox {
    // The context named here must stay equal to the one spelled out in the translate calls below,
    // or those texts are looked up apart from the tr ones. The source strings are Russian, and a
    // text without a translation appears so.
    Q_DECLARE_TR_FUNCTIONS(glintra::SauceBox)
};

namespace {

// The record's own encoding, whatever the view's font or chosen encoding.
QString Cp437(const std::string& bytes) {
    const std::u16string text = Decode(bytes, tables::kCp437);
    return QString::fromStdU16String(text);
}

bool Blank(const QString& text) { return text.trimmed().isEmpty(); }

// An int parameter makes a byte print as a decimal number: code 200 ends in "(200)".
QString Unknown(int value) { return SauceBox::tr("неизвестный (%1)").arg(value); }

// The switch has no default: a code outside the enumerators falls through to Unknown, which shows
// its number.
QString DataTypeName(std::uint8_t dataType) {
    switch (static_cast<SauceDataType>(dataType)) {
    case SauceDataType::None: return {};
    case SauceDataType::Character: return SauceBox::tr("символы");
    case SauceDataType::Bitmap: return SauceBox::tr("растровое изображение");
    case SauceDataType::Vector: return SauceBox::tr("векторное изображение");
    case SauceDataType::Audio: return SauceBox::tr("звук");
    case SauceDataType::BinaryText: return QStringLiteral("BinaryText");
    case SauceDataType::XBin: return QStringLiteral("XBin");
    case SauceDataType::Archive: return SauceBox::tr("архив");
    case SauceDataType::Executable: return SauceBox::tr("программа");
    }
    return Unknown(dataType);
}

// The file type's name in its data type's table; nothing for the types whose
// file type is no such name (BinaryText keeps its width there).
QString FileTypeName(std::uint8_t dataType, std::uint8_t fileType) {
    // The position in each table is the file type's code, so entries may not be reordered. The
    // nullptr at 7 keeps "TundraDraw" at 8; the switch below answers 7 before the table is read,
    // since its name is translated.
    static constexpr const char* kCharacter[] = {"ASCII", "ANSi", "ANSiMation", "RIPscript", "PCBoard",
                                                 "Avatar", "HTML", nullptr, "TundraDraw"};
    static constexpr const char* kBitmap[] = {"GIF", "PCX", "LBM/IFF", "TGA", "FLI", "FLC", "BMP",
                                              "GL", "DL", "WPG", "PNG", "JPG", "MPG", "AVI"};
    static constexpr const char* kVector[] = {"DXF", "DWG", "WPG", "3DS"};
    static constexpr const char* kAudio[] = {"MOD", "669", "STM", "S3M", "MTM", "FAR", "ULT", "AMF", "DMF",
                                             "OKT", "ROL", "CMF", "MID", "SADT", "VOC", "WAV", "SMP8", "SMP8S",
                                             "SMP16", "SMP16S", "PATCH8", "PATCH16", "XM", "HSC", "IT"};
    static constexpr const char* kArchive[] = {"ZIP", "ARJ", "LZH", "ARC", "TAR", "ZOO", "RAR", "UC2", "PAK", "SQZ"};
    // The size check comes before the index, as the code is an arbitrary byte from the record.
    // With the four names of kVector, 3 gives "3DS" and 4 gives the unknown text with its number.
    auto from = [fileType](const auto& table) {
        if (fileType >= std::size(table)) return Unknown(fileType);
        return QString::fromLatin1(table[fileType]);
    };
    switch (static_cast<SauceDataType>(dataType)) {
    case SauceDataType::Character:
        if (fileType == 7) return SauceBox::tr("исходный текст");
        return from(kCharacter);
    case SauceDataType::Bitmap: return from(kBitmap);
    case SauceDataType::Vector: return from(kVector);
    case SauceDataType::Audio: return from(kAudio);
    case SauceDataType::Archive: return from(kArchive);
    // An empty name makes the summary drop the file type line, also for a data type that is itself
    // unknown.
    default: return {};
    }
}

QString SpacingText(SauceFlags::Spacing spacing) {
    switch (spacing) {
    case SauceFlags::Spacing::NotGiven: return SauceBox::tr("не указан");
    case SauceFlags::Spacing::EightPixels: return SauceBox::tr("8 точек");
    case SauceFlags::Spacing::NinePixels: return SauceBox::tr("9 точек");
    case SauceFlags::Spacing::Invalid: break;
    }
    // Reached by Invalid and by a value that matches no enumerator.
    return SauceBox::tr("неверное значение");
}

QString AspectText(SauceFlags::Aspect aspect) {
    switch (aspect) {
    case SauceFlags::Aspect::NotGiven: return SauceBox::tr("не указано");
    case SauceFlags::Aspect::Stretched: return SauceBox::tr("вытянутые точки старого экрана");
    case SauceFlags::Aspect::Square: return SauceBox::tr("квадратные точки");
    case SauceFlags::Aspect::Invalid: break;
    }
    return SauceBox::tr("неверное значение");
}

}  // namespace

QString SauceSummary(const SauceRecord& record) {
    QStringList lines;
    // Fills a label and appends it, unless the value is blank. The label takes a single arg call,
    // so a "%1" inside the record's own text stays as it is.
    auto add = [&lines](const QString& label, const QString& value) {
        if (!Blank(value)) lines << label.arg(value.trimmed());
    };
    add(QCoreApplication::translate("glintra::SauceBox", "Название: %1"), Cp437(record.title));
    add(QCoreApplication::translate("glintra::SauceBox", "Автор: %1"), Cp437(record.author));
    add(QCoreApplication::translate("glintra::SauceBox", "Группа: %1"), Cp437(record.group));
    // A date that names no day is shown as written.
    const std::optional<SauceDate> d = record.Date();
    add(QCoreApplication::translate("glintra::SauceBox", "Дата: %1"),
        d ? ProgramLocale().toString(QDate(d->year, d->month, d->day), QLocale::LongFormat) : Cp437(record.date));
    // The comment's lines as they stand, without the blank ones around them.
    QStringList comment;
    // Collected here but appended last. Blank lines between others and leading spaces survive: "",
    // " a", "", "b", " " becomes " a", "", "b".
    for (const std::string& line : record.comments) comment << Cp437(line);
    while (!comment.isEmpty() && Blank(comment.front())) comment.removeFirst();
    while (!comment.isEmpty() && Blank(comment.back())) comment.removeLast();
    if (record.dataType != 0) {
        add(SauceBox::tr("Тип данных: %1"), DataTypeName(record.dataType));
        add(SauceBox::tr("Тип файла: %1"), FileTypeName(record.dataType, record.fileType));
    }
    const SauceTextSize size = TextSizeOf(record);
    // A zero count is taken as not given: 80 and 25 make one line "80 × 25", 80 and 0 only the
    // columns line, two zeros none.
    if (size.columns && size.rows) lines << SauceBox::tr("Столбцы и строки: %1 × %2").arg(size.columns).arg(size.rows);
    else if (size.columns) lines << SauceBox::tr("Столбцы: %1").arg(size.columns);
    else if (size.rows) lines << SauceBox::tr("Строки: %1").arg(size.rows);
    // Without flags all three lines are missing; with them all three appear, even where a value
    // reads as not given.
    if (const std::optional<SauceFlags> flags = FlagsOf(record)) {
        lines << SauceBox::tr("Цвета iCE: %1").arg(flags->iceColours ? SauceBox::tr("да") : SauceBox::tr("нет"));
        lines << SauceBox::tr("Межбуквенный интервал: %1").arg(SpacingText(flags->letterSpacing));
        lines << SauceBox::tr("Соотношение сторон: %1").arg(AspectText(flags->aspectRatio));
    }
    add(SauceBox::tr("Шрифт: %1"), Cp437(record.font));
    // The heading stands on a line of its own, and each comment line follows as a separate one.
    if (!comment.isEmpty()) lines << SauceBox::tr("Комментарий:") << comment;
    return lines.join(QLatin1Char('\n'));
}

void ShowSauceBox(QWidget* parent, const SauceRecord& record) {
    const QString caption = QCoreApplication::translate("glintra::SauceBox", "Сведения о файле");
    TMessageBox box(QMessageBox::Information, caption, SauceSummary(record), QMessageBox::Ok, parent);
    box.setObjectName(QStringLiteral("FileInformationBox"));
    box.setDefaultButton(QMessageBox::Ok);
    // OK is both default and escape button, so Enter and Escape close the box alike.
    box.setEscapeButton(QMessageBox::Ok);
    box.setWindowModality(Qt::ApplicationModal);
    ExecCentredOnScreen(box);
}

}  // namespace glintra
