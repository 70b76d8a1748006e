/*
 * Represents each menu node by a QAction, plus a QMenu made lazily once the node needs one to hold
 * children. Append links a child to its parent and adds the child's action to the parent's menu,
 * except under a bar root that has no QMenu of its own. Children of a root get a menu whose show
 * and hide signals are forwarded to the root's. A triggered action climbs the parent links and
 * emits chosen on the root, so one connection on the bar hears every item. Text, literal mode and
 * separator state meet in syncAction, which keeps the action and menu title in step.
 */
#include "platform/MenuItem.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>

namespace {

// "Cmd+Shift+S" names the platform's command modifier, Ctrl here.
QKeySequence keySequence(const QString& shortcut)
{
    QString text = shortcut;
    text.replace(QLatin1String("Cmd"), QLatin1String("Ctrl"));
    // PortableText reads the English modifier names whatever the system language, e.g.
    // "Ctrl+Shift+S".
    return QKeySequence(text, QKeySequence::PortableText);
}

}  // namespace

MenuItem::MenuItem(Kind kind)
    : mKind(kind)
    , mAction(std::make_unique<QAction>())
{
    // NoRole keeps Qt from moving a plain item by guessing from its text; only the two special
    // kinds get a platform role.
    if (kind == Kind::QuitMenuItem)
        mAction->setMenuRole(QAction::QuitRole);
    else if (kind == Kind::AppleMenuItem)
        mAction->setMenuRole(QAction::ApplicationSpecificRole);
    else
        mAction->setMenuRole(QAction::NoRole);
    connect(mAction.get(), &QAction::triggered, this, [this] {
        MenuItem* root = this;
        // An item in File under the bar climbs item, File, bar, so the bar emits chosen(item).
        while (root->mParentItem)
            root = root->mParentItem;
        emit root->chosen(this);
    });
}

MenuItem::~MenuItem() = default;

void MenuItem::setName(const QString& name)
{
    mName = name;
    mAction->setObjectName(name);
}

void MenuItem::setText(const QString& text)
{
    mText = text;
    syncAction();
}

void MenuItem::setKeyboardShortcut(const QString& shortcut)
{
    mShortcut = shortcut;
    // An empty shortcut clears the action's shortcut instead of parsing an empty sequence.
    mAction->setShortcut(shortcut.isEmpty() ? QKeySequence() : keySequence(shortcut));
}

bool MenuItem::Enabled() const
{
    return mAction->isEnabled();
}

void MenuItem::setEnabled(bool on)
{
    mAction->setEnabled(on);
}

MenuItem* MenuItem::Child(const QString& name) const
{
    for (const std::unique_ptr<MenuItem>& child : mChildren)
        if (child->mName == name)
            return child.get();
    return nullptr;
}

MenuItem* MenuItem::Item(int index) const
{
    // Negative or too large indices give nullptr, which Remove relies on to ignore them.
    if (index < 0 || index >= Count())
        return nullptr;
    return mChildren[size_t(index)].get();
}

void MenuItem::Append(std::unique_ptr<MenuItem> item)
{
    item->mParentItem = this;
    // A root with no QMenu is a bar, so its children's actions are not added to any menu here.
    if (mParentItem || mMenu)
        menu()->addAction(item->action());
    if (!mParentItem) {
        // Items of a menu bar are menus: let the bar's owner enable items before they show.
        connect(item->menu(), &QMenu::aboutToShow, this, &MenuItem::aboutToShow);
        connect(item->menu(), &QMenu::aboutToHide, this, &MenuItem::aboutToHide);
    }
    mChildren.push_back(std::move(item));
}

void MenuItem::Remove(int index)
{
    if (!Item(index))
        return;
    // Moved out first so the item outlives erase until its action leaves the menu; it is deleted
    // on return.
    const std::unique_ptr<MenuItem> item = std::move(mChildren[size_t(index)]);
    mChildren.erase(mChildren.begin() + index);
    if (mMenu)
        mMenu->removeAction(item->action());
}

QMenu* MenuItem::menu()
{
    if (!mMenu) {
        // The title is set from the current text; later changes reach it through syncAction.
        mMenu = std::make_unique<QMenu>();
        mMenu->setTitle(mText);
        mAction->setMenu(mMenu.get());
    }
    return mMenu.get();
}

void MenuItem::setLiteralText(bool literal)
{
    mLiteralText = literal;
    syncAction();
}

void MenuItem::syncAction()
{
    // Qt takes "&" for an access key and "&&" for one "&".
    const QString shown = mLiteralText ? QString(mText).replace(u'&', QLatin1String("&&")) : mText;
    mAction->setSeparator(isSeparator());
    if (!isSeparator())
        mAction->setText(shown);
    if (mMenu)
        mMenu->setTitle(shown);
}
