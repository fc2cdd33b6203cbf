// The commands on the view, in its context menu.
#include "main/view_commands.h"

#include <QAction>
#include <QActionGroup>
#include <iterator>
#include <string_view>

#include "core/art/colour_art.h"
#include "platform/decoded_text.h"
#include "platform/picture_progress.h"
#include "platform/sauce_box.h"
#include "platform/tapplication.h"
#include "platform/tmemo.h"
#include "platform/tsavepicturedialog.h"

namespace glintra {

// Makes the actions, hands them to the view for its context menu, and has Update run each time
// that menu is about to open. The window owns this object and, directly or through the group, the
// actions; the view is only referred to.
TViewCommands::TViewCommands(QWidget& window, TMemo& view)
    : QObject(&window), window_(window), view_(view) {
    // Makes one action whose handler runs inside Guard. By default the handler runs within the
    // trigger itself; a queued connection puts it off until the event loop runs again.
    auto command = [this](const QString& text, const char* name, void (TViewCommands::*handler)(),
                          Qt::ConnectionType type = Qt::AutoConnection) {
        auto* action = new QAction(text, &window_);
        action->setObjectName(QString::fromLatin1(name));
        connect(
            action, &QAction::triggered, this,
            [this, handler] { TApplication::Instance()->Guard([&] { (this->*handler)(); }); }, type);
        return action;
    };
    wordWrapItem_ = command(tr("Переносить длинные строки"), "WordWrap", &TViewCommands::WordWrapClick);
    wordWrapItem_->setCheckable(true);
    centreAsWholeItem_ = command(tr("Центрировать текст целиком"), "CentreAsWhole", &TViewCommands::CentreAsWholeClick);
    centreAsWholeItem_->setCheckable(true);
    showColoursItem_ = command(tr("Показывать цвета"), "ShowColours", &TViewCommands::ShowColoursClick);
    showColoursItem_->setCheckable(true);
    auto* separator = new QAction(&window_);
    separator->setSeparator(true);
    // After the menu has closed: the dialog runs its own loop.
    savePictureItem_ = command(tr("Сохранить как изображение…"), "SavePicture", &TViewCommands::SavePictureAs, Qt::QueuedConnection);
    copyPictureItem_ = command(tr("Копировать как изображение"), "CopyPicture", &TViewCommands::CopyPicture);
    // After the menu has closed, as the save dialog.
    fileInformationItem_ =
        command(tr("Сведения о файле…"), "FileInformation", &TViewCommands::FileInformationClick, Qt::QueuedConnection);

    encodingItems_ = new QActionGroup(&window_);
    // Ticking one encoding unticks the others, so Update need not clear the old choice itself.
    encodingItems_->setExclusive(true);
    const QString labels[] = {tr("Автоматически"),
                              tr("DOS (CP437)"),
                              tr("DOS, кириллица (CP866)"),
                              tr("DOS, западноевропейская (CP850)"),
                              tr("Amiga, Latin-1 (ISO 8859-1)"),
                              tr("Windows, кириллица (1251)"),
                              tr("Windows, западноевропейская (1252)"),
                              tr("Unix, кириллица (KOI8-R)"),
                              tr("UTF-8"),
                              tr("UTF-16")};
    // Labels and choices are paired by position. The assert compares only the counts, so a new
    // encoding must go into both arrays at the same place, with Automatic staying first.
    static_assert(std::size(kEncodingChoices) == std::size(labels));
    for (std::size_t k = 0; k < std::size(kEncodingChoices); ++k) {
        // Copied into the handler by value, as the loop is long over when the item is clicked.
        const EncodingChoice choice = kEncodingChoices[k];
        QAction* action = encodingItems_->addAction(labels[k]);
        action->setCheckable(true);
        // The length is passed along because the key is not assumed to end in a zero byte.
        action->setData(QString::fromLatin1(EncodingKey(choice).data(), static_cast<qsizetype>(EncodingKey(choice).size())));
        connect(action, &QAction::triggered, this,
                [this, choice] { TApplication::Instance()->Guard([&] { EncodingClick(choice); }); });
    }

    view_.SetMenuCommands({wordWrapItem_, centreAsWholeItem_, showColoursItem_, separator, savePictureItem_, copyPictureItem_, fileInformationItem_},
                          encodingItems_->actions());
    connect(&view_, &TMemo::MenuAboutToOpen, this, &TViewCommands::Update);
}

// Copies the view's present state into the items, so the view stays the one place that holds it.
// setChecked emits toggled but not triggered, so refreshing a tick does not run its command.
void TViewCommands::Update() {
    wordWrapItem_->setChecked(view_.WordWrap());
    centreAsWholeItem_->setChecked(view_.CentreAsWhole());
    showColoursItem_->setChecked(view_.ShowColours());
    showColoursItem_->setVisible(view_.Document().Art() != nullptr);
    fileInformationItem_->setVisible(view_.Sauce().has_value());
    // An empty text leaves nothing to make a picture of.
    const bool any = view_.Text().CharCount() > 0;
    savePictureItem_->setEnabled(any);
    copyPictureItem_->setEnabled(any);
    // A group lists its actions in the order they were added, so index k here is
    // kEncodingChoices[k].
    const QList<QAction*> encodings = encodingItems_->actions();
    for (std::size_t k = 0; k < std::size(kEncodingChoices); ++k)
        encodings[static_cast<qsizetype>(k)]->setChecked(kEncodingChoices[k] == view_.Encoding());
    // While Automatic is chosen it names what it picked for the shown file.
    QString automatic = tr("Автоматически");
    if (view_.Document().ShowsArt()) {
        // Colour art names its format and the page of its characters.
        const ArtGrid& grid = view_.Document().Art()->grid;
        const std::string_view format = ArtFormatName(grid.format);
        // A grid with code page 437 and no Unicode gives "CP437" in the brackets after the
        // format's name.
        const QString page = grid.unicode ? QStringLiteral("UTF-8") : QStringLiteral("CP%1").arg(grid.codePage);
        automatic = tr("Автоматически: %1")
                        .arg(QStringLiteral("%1 (%2)").arg(QString::fromLatin1(format.data(), static_cast<qsizetype>(format.size())), page));
    } else if (view_.Encoding() == EncodingChoice::Auto && !view_.Document().Path().empty()) {
        const EncodingChoice picked = PickedItem(view_.Text(), view_.Document().FontPage());
        const unsigned repairs = view_.Text().Repairs();
        // The repair flags are separate bits. This one replaces the encoding's name; the ones
        // tested further down add to it.
        if (repairs & kRepairedFromUtf8) {
            automatic = tr("Автоматически: DOS (CP437) из UTF-8");
        } else {
            // Starts at 1 to skip Automatic, whose caption is being built. The other captions
            // never change, so they can be reused here; with no match the plain caption stays.
            for (std::size_t k = 1; k < std::size(kEncodingChoices); ++k)
                if (kEncodingChoices[k] == picked) automatic = tr("Автоматически: %1").arg(encodings[static_cast<qsizetype>(k)]->text());
        }
        // What else was repaired of the damage the file took on its way.
        if (repairs & kRepairedMacBinary) automatic += tr(", из MacBinary");
        // Several endings can follow one another: CP866 with this bit and the next gives
        // "Автоматически: DOS, кириллица (CP866), нулевые байты убраны, строки исправлены".
        if (repairs & kRepairedZeros) automatic += tr(", нулевые байты убраны");
        if (repairs & kRepairedLineEnds) automatic += tr(", строки исправлены");
    }
    // The caption is built afresh on each call, so nothing of the previous file's lingers in it.
    encodings.front()->setText(automatic);
}

void TViewCommands::WordWrapClick() {
    made_.wordWrap = true;
    // Qt flips a checkable action before it emits triggered, so isChecked() is already the state
    // the user asked for. The two switches below rely on the same.
    view_.SetWordWrap(wordWrapItem_->isChecked());
}

void TViewCommands::CentreAsWholeClick() {
    made_.centreAsWhole = true;
    view_.SetCentreAsWhole(centreAsWholeItem_->isChecked());
}

void TViewCommands::ShowColoursClick() {
    made_.showColours = true;
    view_.SetShowColours(showColoursItem_->isChecked());
}

void TViewCommands::SavePictureAs() {
    TSavePictureDialog dialog(&window_);
    // Set before Execute, so the dialog knows the shown file's path while it is open.
    dialog.ShownPath = view_.Document().Path();
    if (!dialog.Execute()) return;
    // Made only once the user has confirmed, and destroyed on the way out, even when SavePicture
    // throws.
    PictureProgress progress(&window_, PictureProgress::Kind::Save);
    view_.SavePicture(dialog.FileName, dialog.Scale, &progress);
}

// There is no name or scale to ask for, so this runs directly and not queued like the save
// command.
void TViewCommands::CopyPicture() { view_.CopyPicture(); }

void TViewCommands::FileInformationClick() {
    // The condition tests whether the optional holds a record; without one nothing is shown. It is
    // asked anew because this handler runs some time after the click.
    if (const std::optional<SauceRecord>& record = view_.Sauce()) ShowSauceBox(&window_, *record);
}

void TViewCommands::EncodingClick(EncodingChoice encoding) {
    // A switch that fails keeps the choice, and so leaves the settings as they were.
    view_.ChooseEncoding(encoding);
    // Set last, so an exception from ChooseEncoding skips it; the three switches above set their
    // flags first.
    made_.encoding = true;
}

}  // namespace glintra
