/*
 * Covers the steps that catalogue item forms repeat: keeping a page number, building a table,
 * embedding a documents pane and wiring controls to records. Nothing is remembered here between
 * calls; the settings section and the pane pointer belong to the caller. ShowDocPane has to make
 * the pane before PlaceDocPane has any effect.
 */
#include "catalogs/common/CatItemFormParts.h"

#include "catalog/CatItems.h"
#include "catalogs/common/CatModuleSetup.h"
#include "catalogs/documents/DocItemsPane.h"
#include "components/Records.h"
#include "objects/tools/Messages.h"
#include "objects/tools/Settings.h"
#include "objects/tools/Tools.h"
#include "tables/TabView.h"

#include <algorithm>

namespace {
const String TabIndexValue = QStringLiteral("TabIndex");
}  // namespace

Integer StoredFormPage(const char* Section) { return ReadSettingInt(QString::fromLatin1(Section), TabIndexValue, 1, 0); }

void StoreFormPage(const char* Section, Integer Page) {
    // A missing value reads as 0, so storing page 0 in a new section writes nothing.
    if (StoredFormPage(Section) != Page) WriteSettingInt(Page, QString::fromLatin1(Section), TabIndexValue, 1);
}

TTab* MakeFormTable(TComponent* Owner, TWinControl* Parent, TCustomTabData* Data, const char* Name) {
    auto* T = new TTab(Owner);
    T->SetName(QString::fromLatin1(Name));
    T->SetParent(Parent);
    T->SetAlign(alClient);
    T->SetTabData(Data);
    return T;
}

void ShowDocPane(TComponent* Owner, TF_DocItems*& Pane, TWinControl* Page, TDocItemsCollection* Docs) {
    if (!Pane) {
        Pane = Create<TF_DocItems>(Owner);
        Pane->SetBorderStyle(bsNone);
        Pane->SetParent(Page);
        Pane->Show();
    }
    // Runs on later calls too, so an existing pane switches to the new documents.
    Pane->SetDocItems(Docs);
}

void PlaceDocPane(TF_DocItems* Pane, const TControl* Notebook) {
    // A notebook 300 wide and 5 high gives 294 by 0: the clamp prevents a negative height.
    if (Pane && Notebook) Pane->SetBounds(4, 2, std::max(0, Notebook->Width() - 6), std::max(0, Notebook->Height() - 6));
}

void BindFormToRecords(TComponent* Form, std::initializer_list<const TQVDBRecord*> Records) {
    BindFormControls(Form, [&](const String& Name) {
        TCustomQVField* Found = nullptr;
        // The order of Records decides when two hold the same field name; null records are
        // skipped.
        for (const TQVDBRecord* R : Records)
            if (R && !Found) Found = R->FindField(Name);
        return Found;
    });
}

void ShowProducerInfoOf(TComponent* Form, const String& Text) {
    const String Producer = TrimStr(Text);
    const auto& Show = CatItemHooks().ShowProducerInfo;
    // A missing hook and a hook that answers false both end in the same error.
    if (!Show || !Show(Form, Producer)) ShowErrorFmt(20130, {Producer});
}
