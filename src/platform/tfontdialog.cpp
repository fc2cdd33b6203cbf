/*
 * Runs a modal font chooser and turns what the user picks into a font. The table functions at the
 * top supply the scripts and colours that fill the window's lists, with the codes kept beside
 * their labels. The window is built, then filled from a start font; after that its edits and lists
 * are kept in step by handlers that share a flag to silence the signals they cause themselves.
 * Changes lead to a rebuilt choice, which goes through the same merging function as the final
 * result, so the sample and the accepted font follow the same rules. The dialog object holds the
 * font between runs and replaces it only on acceptance.
 */
#include "platform/tfontdialog.h"

#include <algorithm>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>
#include <limits>

#include "platform/chooser_placement.h"
#include "core/text/codepages.h"
#include "platform/tapplication.h"
#include "platform/cell_metrics.h"
#include "platform/dos_screen_face.h"
#include "platform/qt_font.h"

namespace glintra {

// The order matters: the script box shows the rows as they stand here, and OfferScriptsOf settles
// on the first one a face supports, so the general sets come before the special ones. Labels are
// only marked for translation here and go through tr() when the box is filled, so the static table
// holds no text in a fixed language.
const std::array<FontScript, 11>& FontScripts() {
    static const std::array<FontScript, 11> scripts{{
        {ANSI_CHARSET, QT_TRANSLATE_NOOP("glintra::FontChooserWindow", "Западноевропейский")},
        {OEM_CHARSET, "OEM/DOS"},
        {RUSSIAN_CHARSET, QT_TRANSLATE_NOOP("glintra::FontChooserWindow", "Кириллица")},
        {EASTEUROPE_CHARSET, QT_TRANSLATE_NOOP("glintra::FontChooserWindow", "Центральноевропейский")},
        {GREEK_CHARSET, QT_TRANSLATE_NOOP("glintra::FontChooserWindow", "Греческий")},
        {TURKISH_CHARSET, QT_TRANSLATE_NOOP("glintra::FontChooserWindow", "Турецкий")},
        {HEBREW_CHARSET, QT_TRANSLATE_NOOP("glintra::FontChooserWindow", "Иврит")},
        {ARABIC_CHARSET, QT_TRANSLATE_NOOP("glintra::FontChooserWindow", "Арабский")},
        {BALTIC_CHARSET, QT_TRANSLATE_NOOP("glintra::FontChooserWindow", "Балтийский")},
        {VIETNAMESE_CHARSET, QT_TRANSLATE_NOOP("glintra::FontChooserWindow", "Вьетнамский")},
        {THAI_CHARSET, QT_TRANSLATE_NOOP("glintra::FontChooserWindow", "Тайский")},
    }};
    return scripts;
}

// Rows are found again by colour value, not by position, so they can be reordered, but a value
// listed twice would make findData stop at the first of the two.
const std::array<NamedColor, 16>& StandardColors() {
    static const std::array<NamedColor, 16> colors{{
        {clBlack, QT_TRANSLATE_NOOP("glintra::FontChooserWindow", "Черный")},
        {clMaroon, QT_TRANSLATE_NOOP("glintra::FontChooserWindow", "Бордовый")},
        {clGreen, QT_TRANSLATE_NOOP("glintra::FontChooserWindow", "Зеленый")},
        {clOlive, QT_TRANSLATE_NOOP("glintra::FontChooserWindow", "Оливковый")},
        {clNavy, QT_TRANSLATE_NOOP("glintra::FontChooserWindow", "Темно-синий")},
        {clPurple, QT_TRANSLATE_NOOP("glintra::FontChooserWindow", "Фиолетовый")},
        {clTeal, QT_TRANSLATE_NOOP("glintra::FontChooserWindow", "Сине-зеленый")},
        {clGray, QT_TRANSLATE_NOOP("glintra::FontChooserWindow", "Серый")},
        {clSilver, QT_TRANSLATE_NOOP("glintra::FontChooserWindow", "Серебряный")},
        {clRed, QT_TRANSLATE_NOOP("glintra::FontChooserWindow", "Красный")},
        {clLime, QT_TRANSLATE_NOOP("glintra::FontChooserWindow", "Лайм")},
        {clYellow, QT_TRANSLATE_NOOP("glintra::FontChooserWindow", "Желтый")},
        {clBlue, QT_TRANSLATE_NOOP("glintra::FontChooserWindow", "Синий")},
        {clFuchsia, QT_TRANSLATE_NOOP("glintra::FontChooserWindow", "Фуксия")},
        {clAqua, QT_TRANSLATE_NOOP("glintra::FontChooserWindow", "Морская волна")},
        {clWhite, QT_TRANSLATE_NOOP("glintra::FontChooserWindow", "Белый")},
    }};
    return colors;
}

// Merges a choice into a copy of the start font, so whatever is not set below carries over. Face,
// height and styles are taken from the choice every time; charset and colour only under the
// conditions further down.
TFont TakeFontChoice(const TFont& start, const FontChoice& choice) {
    TFont font = start;
    font.SetName(choice.face);
    // A height the view cannot draw is taken as the nearest one it can, so the
    // sample, the view and the settings file all hold the same.
    font.SetHeight(std::clamp(choice.height, -kMaxDrawableHeight, kMaxDrawableHeight));
    // Built up from nothing rather than from the start font's styles, so a box the user has
    // cleared really removes its style. The weight list holds only 400 and 700, and just the
    // second passes the test for bold.
    TFontStyles style = 0;
    if (choice.weight > 400) style |= fsBold;
    if (choice.italic) style |= fsItalic;
    if (choice.underline) style |= fsUnderline;
    if (choice.strikeOut) style |= fsStrikeOut;
    font.SetStyle(style);
    // Letter case does not count as another face: "courier new" against "Courier New" is the same
    // one, and an empty name is no change of face either.
    const bool otherFace =
        !choice.face.empty() &&
        QString::fromUtf8(choice.face).compare(QString::fromUtf8(start.Name()), Qt::CaseInsensitive) != 0;
    // A new face brings the script shown with it, since OfferScriptsOf may have moved the box to
    // one the face can draw. With the same face and a script box the user never touched, the start
    // font keeps its own charset, even one the box has no row for.
    if (choice.scriptSelected || otherFace) font.SetCharset(choice.charset);
    if (choice.colorSelected) font.SetColor(choice.color);
    return font;
}

namespace {

// Suggestions only: the size edit takes other whole numbers too, and SizeTyped then leaves the
// list without a selection.
constexpr int kStandardSizes[] = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};

// Style list rows: weight and italic.
struct StyleRow {
    const char* label;
    int weight;
    bool italic;
};
// FillFromStart computes the row as 2 for bold plus 1 for italic, and Choice indexes this table by
// the list's row, so the order of these four must stay as it is.
constexpr StyleRow kStyles[] = {
    {QT_TRANSLATE_NOOP("glintra::FontChooserWindow", "Обычный"), 400, false},
    {QT_TRANSLATE_NOOP("glintra::FontChooserWindow", "Курсив"), 400, true},
    {QT_TRANSLATE_NOOP("glintra::FontChooserWindow", "Полужирный"), 700, false},
    {QT_TRANSLATE_NOOP("glintra::FontChooserWindow", "Полужирный курсив"), 700, true},
};

// Sample bytes per character set, shown through that set's code page so that
// the sample draws exactly what the view will.
std::string SampleBytes(std::uint8_t charset) {
    switch (charset) {
    // A hex escape in a literal swallows every hex digit that follows it, so a letter from A to F
    // placed straight after one would change the byte. Here each escape is followed by a
    // backslash, a space or the closing quote.
    case OEM_CHARSET: return "AaBb \xC9\xCD\xBB \xB0\xB1\xB2\xDB";
    case RUSSIAN_CHARSET: return "AaBb\xC0\xE0\xC1\xE1\xDF\xFF";
    case EASTEUROPE_CHARSET: return "AaBb\xC1\xE1\xD4\xF4";
    case GREEK_CHARSET: return "AaBb\xC1\xE1\xC2\xE2";
    case TURKISH_CHARSET: return "AaBb\xD0\xF0\xDE\xFE";
    case HEBREW_CHARSET: return "AaBb\xE0\xE1\xE2\xE3";
    case ARABIC_CHARSET: return "AaBb\xC7\xC8\xCA\xCB";
    case BALTIC_CHARSET: return "AaBb\xC0\xE0\xC1\xE1";
    case VIETNAMESE_CHARSET: return "AaBb\xC3\xE3\xC2\xE2";
    case THAI_CHARSET: return "AaBb\xA1\xA2\xA3\xA4";
    // ANSI and sets not named above get plain ASCII letters.
    default: return "AaBbYyZz";
    }
}

// Whether a face can show a script; OEM/DOS art needs a fixed-pitch face.
bool FaceSupports(const QString& family, std::uint8_t charset) {
    // The DOS screen face holds CP437's characters, Latin among them.
    if (family == QString::fromUtf8(DosScreenFaceName()))
        return charset == OEM_CHARSET || charset == ANSI_CHARSET || charset == DEFAULT_CHARSET;
    const QList<QFontDatabase::WritingSystem> systems = QFontDatabase::writingSystems(family);
    auto has = [&](QFontDatabase::WritingSystem ws) { return systems.contains(ws); };
    switch (charset) {
    // Fixed pitch is asked for because box-drawing characters only join up when every cell has the
    // same width.
    case OEM_CHARSET: return QFontDatabase::isFixedPitch(family) && has(QFontDatabase::Latin);
    case RUSSIAN_CHARSET: return has(QFontDatabase::Cyrillic);
    case GREEK_CHARSET: return has(QFontDatabase::Greek);
    case HEBREW_CHARSET: return has(QFontDatabase::Hebrew);
    case ARABIC_CHARSET: return has(QFontDatabase::Arabic);
    case VIETNAMESE_CHARSET: return has(QFontDatabase::Vietnamese);
    case THAI_CHARSET: return has(QFontDatabase::Thai);
    // The Western, Central European, Turkish and Baltic sets all end here and are judged by Latin
    // support alone, so such a face may still lack some letters of the set.
    default: return has(QFontDatabase::Latin);
    }
}

QIcon Swatch(TColor color) {
    QPixmap pixmap(24, 12);
    pixmap.fill(ToQColor(color));
    QPainter painter(&pixmap);
    painter.setPen(Qt::black);
    // With a one-pixel pen drawRect reaches one pixel past the rectangle's width and height.
    // Shrunk from 24 x 12 to 23 x 11, the outline ends on column 23 and row 11, the last ones of
    // the pixmap; unshrunk, its right and bottom sides would be cut off.
    painter.drawRect(pixmap.rect().adjusted(0, 0, -1, -1));
    return QIcon(pixmap);
}

// The sample: the font's bytes through its code page, centred, on a ground that
// keeps any of the 16 colours readable.
class SampleView : public QFrame {
public:
    explicit SampleView(QWidget* parent) : QFrame(parent) {
        setObjectName(QStringLiteral("Sample"));
        setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
        setMinimumSize(220, 64);
    }
    // Decodes once per change and keeps the text, so a repaint does no decoding. The text is also
    // the accessible name, which lets a screen reader tell what a painted widget shows.
    void SetFont(const TFont& font) {
        font_ = font;
        const std::u16string text = Decode(SampleBytes(font.Charset()), CodePageForCharset(font.Charset()));
        text_ = QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
        setAccessibleName(text_);
        update();
    }

protected:
    void paintEvent(QPaintEvent* e) override {
        QFrame::paintEvent(e);
        QPainter painter(this);
        const QRect area = contentsRect();
        const QColor ink = ToQColor(font_.Color());
        // Lightness runs from 0 to 255 as the mean of the largest and smallest channel. Ink of RGB
        // 0, 0, 128 gives about 64 and gets white; pure red gives about 127 and gets black.
        painter.fillRect(area, ink.lightness() < 96 ? QColor(Qt::white) : QColor(Qt::black));
        painter.setClipRect(area);
        if (IsDosScreenFace(font_.Name())) {
            PaintDosSample(painter, area, ink);
            return;
        }
        painter.setFont(ToQFont(font_));
        painter.setPen(ink);
        painter.drawText(area, Qt::AlignCenter, text_);
    }

private:
    // The face's own bitmaps, as the view draws them, centred.
    void PaintDosSample(QPainter& painter, const QRect& area, const QColor& ink) const {
        // The painter is scaled down by the same factor the metrics are made for, so one unit is
        // one device pixel and the bitmaps are drawn without being resampled. At a scale of 1.5 an
        // area of 200 x 60 becomes 300 x 90 device pixels.
        const qreal scale = devicePixelRatioF();
        const CellMetrics metrics(font_, scale);
        const DosFace& face = *metrics.Dos();
        painter.save();
        painter.scale(1 / scale, 1 / scale);
        const QRect device(QPoint(qRound(area.left() * scale), qRound(area.top() * scale)), area.size() * scale);
        const int width = metrics.CellWidth() * static_cast<int>(text_.size());
        // With 300 device pixels, 13 characters and a cell 12 wide, the text takes 156 and starts
        // 72 from the left. Text wider than the area gives a negative offset and is cut equally on
        // both sides by the clip.
        const int x = device.left() + (device.width() - width) / 2;
        const int y = device.top() + (device.height() - metrics.CellHeight()) / 2;
        for (qsizetype i = 0; i < text_.size(); ++i) {
            const int byte = DosFaceByteOf(face, text_[i].unicode());
            // A character the face has no byte for leaves its cell blank. Positions come from the
            // index, so those after it do not shift.
            if (byte < 0) continue;
            const QImage& glyph = metrics.DosGlyph(byte, ink.rgb());
            if (!glyph.isNull()) painter.drawImage(QPoint(x + static_cast<int>(i) * metrics.CellWidth(), y), glyph);
        }
        painter.restore();
    }

    TFont font_;
    QString text_;
};

// The buddy makes the label's underlined letter work: Alt with that letter moves the focus to the
// named widget.
QLabel* Caption(const QString& text, QWidget* buddy, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setBuddy(buddy);
    return label;
}

}  // namespace

// CustomizeWindowHint switches off the default title bar set, so only the hints listed are asked
// for. BuildLayout has to come first, as FillFromStart writes into the widgets it creates.
FontChooserWindow::FontChooserWindow(QWidget* parent, const TFont& start)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      start_(start) {
    setObjectName(QStringLiteral("FontDialog"));
    setWindowTitle(tr("Шрифт"));
    BuildLayout();
    FillFromStart();
}

void FontChooserWindow::BuildLayout() {
    faceEdit_ = new QLineEdit(this);
    faceEdit_->setObjectName(QStringLiteral("FaceEdit"));
    faceList_ = new QListWidget(this);
    faceList_->setObjectName(QStringLiteral("FaceList"));
    // One entry per face: the foundry Qt adds to tell same-named faces apart
    // ("C059 [urw]") is not part of the name a font is asked for by.
    QStringList faces;
    for (const QString& family : QFontDatabase::families()) {
        if (QFontDatabase::isPrivateFamily(family)) continue;
        // "C059 [urw]" is cut to "C059". The position must be above zero, so a name is never cut
        // down to nothing.
        const qsizetype foundry = family.indexOf(QLatin1String(" ["));
        faces << (foundry > 0 && family.endsWith(QLatin1Char(']')) ? family.left(foundry) : family);
    }
    // Needed after the cut above: two foundries of one face now give the same string twice.
    faces.removeDuplicates();
    // The DOS screen face, where the console fonts are there to draw it, in its
    // place among the installed ones.
    if (SystemDosFace()) {
        const QString dos = QString::fromUtf8(DosScreenFaceName());
        // Finds the first name that sorts after the DOS face and inserts before it; with none the
        // face goes to the end. This relies on the names being in alphabetical order, as Qt
        // returns them.
        const auto at = std::find_if(faces.begin(), faces.end(), [&](const QString& f) { return f.compare(dos, Qt::CaseInsensitive) > 0; });
        if (!faces.contains(dos, Qt::CaseInsensitive)) faces.insert(at, dos);
    }
    faceList_->addItems(faces);
    styleList_ = new QListWidget(this);
    styleList_->setObjectName(QStringLiteral("StyleList"));
    for (const StyleRow& row : kStyles) styleList_->addItem(tr(row.label));
    sizeEdit_ = new QLineEdit(this);
    sizeEdit_->setObjectName(QStringLiteral("SizeEdit"));
    sizeList_ = new QListWidget(this);
    sizeList_->setObjectName(QStringLiteral("SizeList"));
    for (int size : kStandardSizes) sizeList_->addItem(QString::number(size));

    strikeOut_ = new QCheckBox(tr("&Зачеркнутый"), this);
    strikeOut_->setObjectName(QStringLiteral("StrikeOut"));
    underline_ = new QCheckBox(tr("&Подчеркнутый"), this);
    underline_->setObjectName(QStringLiteral("Underline"));
    colorList_ = new QComboBox(this);
    colorList_->setObjectName(QStringLiteral("ColorList"));
    // The colour value travels as item data, and so does the charset below. Choice and
    // FillFromStart read and search that data, so labels may be translated freely.
    for (const NamedColor& c : StandardColors()) colorList_->addItem(Swatch(c.color), tr(c.label), c.color);
    scriptList_ = new QComboBox(this);
    scriptList_->setObjectName(QStringLiteral("ScriptList"));
    for (const FontScript& s : FontScripts()) scriptList_->addItem(tr(s.label), s.charset);
    sample_ = new SampleView(this);

    faceList_->setMinimumWidth(190);
    styleList_->setMinimumWidth(140);
    sizeList_->setFixedWidth(70);
    sizeEdit_->setFixedWidth(70);
    for (QListWidget* list : {faceList_, styleList_, sizeList_}) list->setMinimumHeight(130);

    auto* grid = new QGridLayout;
    grid->addWidget(Caption(tr("&Шрифт:"), faceEdit_, this), 0, 0);
    grid->addWidget(Caption(tr("&Начертание:"), styleList_, this), 0, 1);
    grid->addWidget(Caption(tr("&Размер:"), sizeEdit_, this), 0, 2);
    grid->addWidget(faceEdit_, 1, 0);
    auto* styleShown = new QLineEdit(this);  // the chosen style, as the other columns show theirs
    styleShown->setObjectName(QStringLiteral("StyleShown"));
    styleShown->setReadOnly(true);
    styleShown->setFocusPolicy(Qt::NoFocus);
    grid->addWidget(styleShown, 1, 1);
    grid->addWidget(sizeEdit_, 1, 2);
    grid->addWidget(faceList_, 2, 0);
    grid->addWidget(styleList_, 2, 1);
    grid->addWidget(sizeList_, 2, 2);
    // Connected before FillFromStart selects a row, so the start font's style appears in this
    // field without being set separately.
    connect(styleList_, &QListWidget::currentTextChanged, styleShown, &QLineEdit::setText);

    auto* effects = new QGroupBox(tr("Видоизменение"), this);
    auto* effectsLayout = new QVBoxLayout(effects);
    effectsLayout->addWidget(strikeOut_);
    effectsLayout->addWidget(underline_);
    effectsLayout->addWidget(Caption(tr("&Цвет:"), colorList_, effects));
    effectsLayout->addWidget(colorList_);
    effectsLayout->addStretch();

    auto* sampleBox = new QGroupBox(tr("Образец"), this);
    auto* sampleLayout = new QVBoxLayout(sampleBox);
    sampleLayout->addWidget(sample_);
    auto* right = new QVBoxLayout;
    right->addWidget(sampleBox, 1);
    right->addWidget(Caption(tr("Н&абор символов:"), scriptList_, this));
    right->addWidget(scriptList_);

    auto* lower = new QHBoxLayout;
    lower->addWidget(effects);
    lower->addLayout(right, 1);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Vertical, this);
    buttons->setObjectName(QStringLiteral("Buttons"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);

    auto* left = new QVBoxLayout;
    left->addLayout(grid);
    left->addLayout(lower);
    auto* whole = new QHBoxLayout(this);
    whole->addLayout(left, 1);
    whole->addWidget(buttons, 0, Qt::AlignTop);

    // The handlers are connected after the lists are filled, so filling sets none of them off.
    // textEdited fires for the user's typing but not for setText, which is why FacePicked and the
    // size list can write into the edits without being called back.
    connect(faceEdit_, &QLineEdit::textEdited, this, &FontChooserWindow::FaceTyped);
    // Clicking the row that is already current changes no text, so the signal below stays silent.
    // After typing "Cour" the list may already stand on a full name, and this click is what
    // completes the edit.
    connect(faceList_, &QListWidget::itemClicked, this, [this] { FacePicked(); });
    connect(faceList_, &QListWidget::currentTextChanged, this, [this] {
        // Without this test, FaceTyped moving the list would replace a half-typed name with the
        // full one at every key.
        if (!syncing_) FacePicked();
    });
    connect(sizeEdit_, &QLineEdit::textEdited, this, &FontChooserWindow::SizeTyped);
    connect(sizeList_, &QListWidget::currentTextChanged, this, [this](const QString& text) {
        // Clearing the list's selection also arrives here, with an empty text that must not wipe
        // the size edit.
        if (syncing_ || text.isEmpty()) return;
        sizeEdit_->setText(text);
        UpdateSample();
    });
    connect(styleList_, &QListWidget::currentRowChanged, this, [this] { UpdateSample(); });
    connect(strikeOut_, &QCheckBox::toggled, this, [this] { UpdateSample(); });
    connect(underline_, &QCheckBox::toggled, this, [this] { UpdateSample(); });
    // activated comes only from the user, unlike a change of index made by code. The flag
    // therefore means a deliberate pick, and the start font's colour stays without one; the script
    // box below works the same way.
    connect(colorList_, &QComboBox::activated, this, [this] {
        colorSelected_ = true;
        UpdateSample();
    });
    connect(scriptList_, &QComboBox::activated, this, [this] {
        scriptSelected_ = true;
        UpdateSample();
    });
}

void FontChooserWindow::FillFromStart() {
    syncing_ = true;
    const QString face = QString::fromUtf8(start_.Name());
    faceEdit_->setText(face);
    // MatchFixedString ignores letter case. A face that is not installed matches nothing: the list
    // stays without a selection, while the edit still holds the name and Choice returns it.
    const QList<QListWidgetItem*> matches = faceList_->findItems(face, Qt::MatchFixedString);
    if (!matches.isEmpty()) faceList_->setCurrentItem(matches.front());
    const bool bold = start_.Style() & fsBold;
    const bool italic = start_.Style() & fsItalic;
    // Bold italic gives 2 + 1 = 3, the last row of kStyles; plain gives 0.
    styleList_->setCurrentRow((bold ? 2 : 0) + (italic ? 1 : 0));
    // Remembered as text: ChosenHeight and done() compare the edit against it to tell whether the
    // size was changed.
    startSizeText_ = QString::number(start_.Size());
    sizeEdit_->setText(startSizeText_);
    SizeTyped(startSizeText_);
    strikeOut_->setChecked(start_.Style() & fsStrikeOut);
    underline_->setChecked(start_.Style() & fsUnderline);
    colorList_->setCurrentIndex(colorList_->findData(start_.Color()));
    if (colorList_->currentIndex() < 0) {
        // A colour outside the list is shown as it is; it stays unless the user picks.
        colorList_->addItem(Swatch(start_.Color()), tr("Другой"), start_.Color());
        colorList_->setCurrentIndex(colorList_->count() - 1);
    }
    // A charset that has no row gives index -1 and an empty box; Choice then falls back to the
    // start font's own charset.
    scriptList_->setCurrentIndex(scriptList_->findData(start_.Charset()));
    syncing_ = false;
    UpdateSample();
    faceEdit_->setFocus();
    // With the name selected, the first key typed replaces it.
    faceEdit_->selectAll();
}

void FontChooserWindow::FaceTyped(const QString& text) {
    // Typing moves the list to the first face that starts with the text.
    syncing_ = true;
    const QList<QListWidgetItem*> starts = faceList_->findItems(text, Qt::MatchStartsWith);
    if (!text.isEmpty() && !starts.isEmpty()) {
        faceList_->setCurrentItem(starts.front());
        faceList_->scrollToItem(starts.front());
    } else {
        // No face starts with the text, so nothing stays highlighted that would contradict the
        // edit.
        faceList_->setCurrentItem(nullptr);
    }
    syncing_ = false;
    // A face typed in full is as good as one picked from the list.
    const QList<QListWidgetItem*> whole = faceList_->findItems(text.trimmed(), Qt::MatchFixedString);
    // Typing "cour" only moves the list, while "courier new" in any letter case also adjusts the
    // script, provided that face is listed.
    if (!whole.isEmpty()) OfferScriptsOf(whole.front()->text());
    UpdateSample();
}

// The opposite direction to FaceTyped: the list's full name goes into the edit. The current item
// is null when the selection was cleared, and the typed text is then left alone.
void FontChooserWindow::FacePicked() {
    QListWidgetItem* item = faceList_->currentItem();
    if (!item) return;
    faceEdit_->setText(item->text());
    OfferScriptsOf(item->text());
    UpdateSample();
}

// A face that cannot show the shown script offers the first one it can.
void FontChooserWindow::OfferScriptsOf(const QString& family) {
    const auto charset = static_cast<std::uint8_t>(scriptList_->currentData().toUInt());
    // The index is tested as well because an empty box has no data, which would read as 0, the
    // value of ANSI_CHARSET, and could pass for a real selection.
    if (scriptList_->currentIndex() >= 0 && FaceSupports(family, charset)) return;
    for (int i = 0; i < scriptList_->count(); ++i) {
        if (FaceSupports(family, static_cast<std::uint8_t>(scriptList_->itemData(i).toUInt()))) {
            // Set by code, so scriptSelected_ stays as it was: an offered script counts only
            // together with a change of face. For example, a proportional Latin face picked while
            // OEM/DOS is shown moves the box to the first row. If no row suits the face, the box
            // keeps what it shows.
            scriptList_->setCurrentIndex(i);
            return;
        }
    }
}

// Moves the list to the typed size: " 12 " selects 12, while 13 or 1 selects nothing, as the match
// is on the whole text. The flag keeps the list's own handler from writing back into the edit.
void FontChooserWindow::SizeTyped(const QString& text) {
    syncing_ = true;
    const QList<QListWidgetItem*> exact = sizeList_->findItems(text.trimmed(), Qt::MatchExactly);
    sizeList_->setCurrentItem(exact.isEmpty() ? nullptr : exact.front());
    if (!exact.isEmpty()) sizeList_->scrollToItem(exact.front());
    syncing_ = false;
    UpdateSample();
}

// Sets `points` only when it returns true. Empty text, "12.5", 0 and negative numbers are all
// refused.
bool FontChooserWindow::ReadSize(int& points) const {
    bool ok = false;
    const int value = sizeEdit_->text().trimmed().toInt(&ok);
    if (!ok || value <= 0) return false;
    // No upper limit but the one the pixel height can hold.
    if (static_cast<long long>(value) * TFont::PixelsPerInch() / 72 > std::numeric_limits<int>::max()) return false;
    points = value;
    return true;
}

int FontChooserWindow::ChosenHeight() const {
    // An untouched size keeps the height exactly; a new one goes through the rule.
    if (sizeEdit_->text().trimmed() == startSizeText_) return start_.Height();
    int points = 0;
    // Unreadable text gives the start height, so the sample keeps drawing while a size is being
    // typed; done() is what refuses such text on OK.
    if (!ReadSize(points)) return start_.Height();
    TFont scratch;
    scratch.SetSize(points);
    return scratch.Height();
}

// Reads the widgets afresh each time and changes nothing, so it serves both the live sample and
// the final result.
FontChoice FontChooserWindow::Choice() const {
    FontChoice choice;
    QString face = faceEdit_->text().trimmed();
    // A face typed in another letter case is taken as the list spells it.
    const QList<QListWidgetItem*> same = faceList_->findItems(face, Qt::MatchFixedString);
    if (!same.isEmpty()) face = same.front()->text();
    choice.face = face.toStdString();
    choice.height = ChosenHeight();
    // A list without a current row reports -1, which is taken as the regular style instead of
    // indexing before the table.
    const int row = std::max(0, styleList_->currentRow());
    choice.weight = kStyles[row].weight;
    choice.italic = kStyles[row].italic;
    choice.underline = underline_->isChecked();
    choice.strikeOut = strikeOut_->isChecked();
    if (scriptList_->currentIndex() >= 0) {
        choice.charset = static_cast<std::uint8_t>(scriptList_->currentData().toUInt());
    } else {
        choice.charset = start_.Charset();
    }
    choice.scriptSelected = scriptSelected_;
    choice.color = static_cast<TColor>(colorList_->currentData().toInt());
    choice.colorSelected = colorSelected_;
    return choice;
}

TFont FontChooserWindow::SampleFont() const {
    FontChoice choice = Choice();
    // The sample shows what is on screen, whatever OK would take.
    choice.scriptSelected = true;
    choice.colorSelected = true;
    // While the face edit is empty, the sample keeps the start font's face.
    if (choice.face.empty()) choice.face = start_.Name();
    return TakeFontChoice(start_, choice);
}

void FontChooserWindow::UpdateSample() {
    // Every refresh passes through here, so handlers that fire while the flag is set need no test
    // of their own.
    if (syncing_ || !sample_) return;
    // The cast holds because BuildLayout stores a SampleView in this member; the class is local to
    // this source, so the member has a more general type.
    static_cast<SampleView*>(sample_)->SetFont(SampleFont());
}

// OK and Cancel both end here. Returning without the base call keeps the window open, with the bad
// size selected for retyping. An untouched size is let through even if ReadSize would refuse it,
// since the start height is used then; Cancel checks nothing.
void FontChooserWindow::done(int result) {
    if (result == QDialog::Accepted) {
        int points = 0;
        if (sizeEdit_->text().trimmed() != startSizeText_ && !ReadSize(points)) {
            ShowMessage(tr("Размер шрифта должен быть целым числом больше нуля."));
            sizeEdit_->setFocus();
            sizeEdit_->selectAll();
            return;
        }
    }
    QDialog::done(result);
}

TFontDialog::TFontDialog(QWidget* owner) : QObject(owner), owner_(owner), font_(DesignViewFont()) {}

// The window is still alive after it closes, so its widgets can be read for the choice. The merge
// starts from the same font the window was opened with, as the unchanged size, charset and colour
// refer to it. On anything but OK, font_ is untouched, and the next run opens with the last
// accepted font.
bool TFontDialog::Execute() {
    FontChooserWindow window(owner_, font_);
    if (ExecOnMainMonitor(window, owner_) != QDialog::Accepted) return false;
    font_ = TakeFontChoice(font_, window.Choice());
    return true;
}

}  // namespace glintra
