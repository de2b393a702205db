/*
 * Turns a code typed or picked in a line edit into a loaded asset. The event filter watches the
 * box and starts find(), which hands the id to the loader.
 */
#include "AssetCodeLookup.h"

#include "AssetSteps.h"
#include "FixedListSelect.h"
#include "Guarded.h"
#include "ui/BaseForm.h"
#include "ui/Messages.h"

#include <QEvent>
#include <QLineEdit>

AssetCodeLookup::AssetCodeLookup(QLineEdit* box, BaseForm* form, std::function<bool(int)> load)
    : QObject(form), box_(box), form_(form), load_(std::move(load))
{
    // The box's events now pass through eventFilter() before the box handles them.
    box_->installEventFilter(this);
}

bool AssetCodeLookup::find()
{
    const QString code = box_->text().trimmed();
    if (code.isEmpty()) return false;
    std::optional<int> id;
    if (!guarded(form_, QStringLiteral("findAsset"), [&] { id = AssetSteps::findInService(code, Workstation::program()); })) return false;
    if (!id) {
        ShowInfoBox(QStringLiteral("请重新输入，你输入的信息不存在.."));
        return false;
    }
    return load_(*id);
}

bool AssetCodeLookup::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == box_) {
        if (e->type() == QEvent::MouseButtonDblClick) {
            ShowAssetDropDown(box_, 450);
            // Swallows the double click, so the box does not also select a word.
            return true;
        }
        // With "A1" loaded, " A1 " starts no lookup.
        if (e->type() == QEvent::FocusOut && !box_->text().trimmed().isEmpty() && box_->text().trimmed() != loaded_
            && form_->isVisible())
            find();
    }
    return QObject::eventFilter(watched, e);
}
