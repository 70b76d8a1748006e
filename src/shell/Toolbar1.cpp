/*
 * Builds the document window's fixed toolbar and keeps a record of each item in the order it was
 * added. The constructor calls append once per item. append turns a style into a push button
 * action, a separator or a spacer widget, names the action, and stores a ToolItem. Push buttons
 * show their caption under the icon with the shortcut marks removed. Their tooltips are blocked by
 * the toolbar's own eventFilter, which append installs on each button.
 */
#include "shell/Toolbar1.h"

#include "shell/App.h"
#include "shell/Pictures.h"

#include <QAction>
#include <QEvent>
#include <QIcon>

namespace {

// Width in pixels of each FixedSpace item. FlexibleSpace items stretch instead.
constexpr int kFixedSpaceWidth = 12;

// A menu text reused as a caption: its "&" marks a shortcut letter, not a character
// to show; "&&" stands for one "&".
QString withoutMnemonic(const QString& text)
{
    QString shown;
    shown.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // "&&" keeps its second "&" and skips past it. A single "&" is dropped, even a trailing
        // one. For example, "&File && Help" becomes "File & Help".
        if (text[i] == u'&') {
            if (i + 1 < text.size() && text[i + 1] == u'&')
                shown += text[++i];
            continue;
        }
        shown += text[i];
    }
    return shown;
}

}  // namespace

Toolbar1::Toolbar1(QWidget* parent)
    : Toolbar(parent)
{
    // Part of the window: it neither moves nor hides, and offers no menu to hide it.
    setMovable(false);
    setFloatable(false);
    setAllowedAreas(Qt::TopToolBarArea);
    setContextMenuPolicy(Qt::PreventContextMenu);
    // The toggle action is both disabled and hidden, so no menu that lists toolbars can offer it.
    toggleViewAction()->setEnabled(false);
    toggleViewAction()->setVisible(false);
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    setIconSize(QSize(32, 32));

    // Separators and spaces carry this as their action text; only push buttons get a real caption.
    const QString untitled = QStringLiteral("Untitled");
    ToolItemSvuota = append("ToolItemSvuota", PushButton, App::kFileClean(), &Pictures::TBar_Clean2());
    // The order of these calls is the order on the toolbar and in Items().
    ToolItem1 = append("ToolItem1", FixedSpace, untitled);
    ToolItemApri = append("ToolItemApri", PushButton, App::kFileOpen(), &Pictures::TBar_Open());
    ToolItemAggiungi = append("ToolItemAggiungi", PushButton, App::kFileImport(), &Pictures::TBar_Import());
    ToolItemSalva = append("ToolItemSalva", PushButton, App::kFileSave(), &Pictures::TBar_Save());
    ToolItem8 = append("ToolItem8", Separator, untitled);
    ToolItemTrova = append("ToolItemTrova", PushButton, App::kEditFind(), &Pictures::TBar_Search());
    ToolItemTrovaDup = append("ToolItemTrovaDup", PushButton, App::kEditDuplicates(), &Pictures::TBar_SearchDup());
    ToolItem3 = append("ToolItem3", Separator, untitled);
    ToolItemEsportaCsv = append("ToolItemEsportaCsv", PushButton, App::kFileExportCsv(), &Pictures::TBar_ExportCsv());
    ToolItemEsportaGoogleEarth = append("ToolItemEsportaGoogleEarth", PushButton, App::kFileExportKml(),
                                        &Pictures::TBar_ExportGoogleEarth());
    ToolItem2 = append("ToolItem2", Separator, untitled);
    // This space expands, so it pushes the fixed space and the last three buttons to the far end.
    ToolItem4 = append("ToolItem4", FlexibleSpace, untitled);
    ToolItem6 = append("ToolItem6", FixedSpace, untitled);
    ToolItemPaypal = append("ToolItemPaypal", PushButton, App::kFileDonate(), &Pictures::TBar_Paypal());
    // The same word in every language.
    ToolItemInfo = append("ToolItemInfo", PushButton, QStringLiteral("Info"), &Pictures::TBar_GetInfo());
    ToolItemAggiorna = append("ToolItemAggiorna", PushButton, App::kFileUpdates1(), &Pictures::Tbar_Updater());
}

// icon is dereferenced only for PushButton. Any style other than Separator or PushButton becomes a
// spacer widget.
QAction* Toolbar1::append(const char* name, int style, const QString& caption, const QPixmap* icon)
{
    QAction* item = nullptr;
    if (style == Separator) {
        item = addSeparator();
    } else if (style == PushButton) {
        item = addAction(Pictures::Icon(*icon), caption);
        // The action text keeps its "&" marks for the shortcut letter. Only the text shown under
        // the icon loses them.
        item->setIconText(withoutMnemonic(caption));
        // Qt would show the caption again as the button's tooltip; its help tag is empty.
        widgetForAction(item)->installEventFilter(this);
    } else {
        auto* space = new QWidget(this);
        if (style == FlexibleSpace)
            space->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        else
            space->setFixedWidth(kFixedSpaceWidth);
        item = addWidget(space);
    }
    // The name set here is how the item's action can be found later.
    item->setObjectName(QLatin1String(name));
    if (style != PushButton)
        item->setText(caption);
    item->setEnabled(true);
    mItems.push_back(ToolItem{item, style, caption, QString(), icon});
    return item;
}

bool Toolbar1::eventFilter(QObject* watched, QEvent* event)
{
    // Every ToolTip event reaching this filter is swallowed; any other event goes on to Toolbar's
    // filter.
    if (event->type() == QEvent::ToolTip)
        return true;
    return Toolbar::eventFilter(watched, event);
}
