#include "CheckItemEditor.h"

#include <QLineEdit>

namespace {

TCheckItemEditorBase::Setup editorSetup(const TCheckItemEditor::Setup& s)
{
    const bool quality = s.kind == production::CheckKind::Quality;
    return {s.caption, s.classCaption, s.subclassCaption, production::checkKind(s.kind).table, quality,
            quality ? QStringLiteral("MuluID") : QString()};
}

} // namespace

TCheckItemEditor::TCheckItemEditor(Setup setup, QWidget* parent) : TCheckItemEditorBase(editorSetup(setup), parent), kind_(setup.kind)
{
    // a quality item's folder, kept by the save (lockItemSave keeps it too)
    if (production::checkKind(kind_).folders)
        keepParent(KeptRow::goodsFolder(), QStringLiteral("商品目录"), [this] { return folderId(); });
}

production::CheckItemInput TCheckItemEditor::input() const
{
    production::CheckItemInput in;
    in.checkId = checkId();
    in.folderId = folderId();
    in.folderName = parentName();
    in.typeName = TypeName->text();
    in.minTypeName = MinTypeName->text();
    in.successName = SuccessName->text();
    in.errorName = ErrorName->text();
    return in;
}

StepResult TCheckItemEditor::beforeWrite()
{
    // every check, in its order, on what the database holds under the folder's lock
    return production::lockItemSave(kind_, input());
}
