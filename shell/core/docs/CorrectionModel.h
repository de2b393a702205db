// The document of a correction form (a privileged edit, a batch split, a price change): one
// stored document, looked up by its number or opened by its record, corrected and saved.
// A correction starts no document of the operator's own and prints, approves and deletes
// nothing; its engine, which the model keeps, answers everything else. A model of a
// correction states the header values its form binds and the sentences after the save.
//
//   class PurchaseEditModel : public CorrectionModel {          // in the purchase area's core
//       explicit PurchaseEditModel(Workstation env)
//           : CorrectionModel(new PurchasePrivilegedEdit(env), purchasetext::PrivilegedEditOk,
//                             purchasetext::PrivilegedEditFailed) {}
//       QVector<FieldDef> headerFields() const override;
//   };
#pragma once

#include "DocumentModel.h"

class CorrectionModel : public DocumentModel {
    Q_OBJECT
public:
    // The model keeps engine; doneText and failedText are the sentences after the save.
    CorrectionModel(DocumentEngine* engine, QString doneText, QString failedText, QObject* parent = nullptr);
    ~CorrectionModel() override;

    DocumentEngine* engine() const override { return engine_; }

    // No state while no document is loaded.
    QString stateText() const override;
    // Only 保存, while a loaded document is being corrected.
    DocCommands commands(bool editing) const override;
    // The stored lines stay: a correction empties no list.
    void clearLines() override {}

    QString doneText(DocStep step) const override;
    QString failedText(DocStep step) const override;

private:
    DocumentEngine* engine_;
    QString done_, failed_;
};
