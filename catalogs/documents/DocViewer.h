#pragma once
// The document viewer: a tree of a product's document entries beside (or above) the chosen PDF document
// in a reader control (TPDF). It lives in the documentation pane of every item form, can take that pane
// to full screen and back, and keeps its layout in settings store 1 (section "F_DocPDFViewer").
//
// Reader controls come from a process-wide pool of four; a control is free when it has no parent. A
// fifth viewer that needs one takes the control attached longest ago from the viewer holding it (that
// viewer attaches a control again when it next shows a document). Entries whose file is no PDF, and web
// and mail addresses, go to the shell when the user picks them; only documents inside the documentation
// folders are opened, and never a program. A missing or unreadable document shows "Brak dokumentacji."
// and the viewer stays usable.
#include "PdfReader.h"

#include "components/BarForm.h"
#include "components/Split.h"
#include "platform/controls/Buttons.h"
#include "platform/controls/ComCtrls.h"
#include "platform/controls/ExtCtrls.h"
#include "platform/controls/StdCtrls.h"

#include <functional>
#include <vector>

class TCatItem;
class TDocItem0;
class TDocItemsCollection;

// False once a reader control could not be had: no viewer is created and no document shown after that.
extern bool PdfViewingEnabled;
// Never set: the download controls stay hidden.
extern bool AutoDownload;

// Frees every pooled reader control (viewers attach new ones when they next show a document).
void FreePDFViewers();
// Makes a reader control for the pool; the default one fails when the build reads no PDF files. Tests
// replace it (an empty function restores the default).
using TReaderFactory = std::function<TPDF*()>;
void SetReaderFactory(TReaderFactory Factory);
constexpr int ReaderPoolSize = 4;
// The pooled controls (null for an empty slot).
TPDF* PooledReader(int Slot);

// The documents the reader control shows; others (and addresses) go to the shell.
bool IsPdfDocument(const String& FileName);
// An entry's file as the viewer opens it: a relative name lies in the documentation folder, Windows
// separators become local.
String DocumentPath(const String& FileName);

// Whether Path lies inside DocDir or FamilyDocDir once links and ".." are resolved (a missing file
// does not).
bool InsideDocumentFolders(const String& Path);
// An executable file, a script or a launcher: never handed to the shell.
bool IsProgramFile(const String& Path);
// What the shell is asked to open for an entry that is no PDF: a web or mail address, or a document
// inside the documentation folders that is no program; empty when nothing may be opened.
String ShellTarget(const String& FileName);
// The same for a link inside a document: a "file:" address is taken as its local path.
String LinkShellTarget(const String& Url);
// Says that Name is not opened: outside the documentation folders or a program.
void ShowRefusedDocument(const String& Name);

class TF_DocPDFViewer : public TBar_Form {
    DECLARE_CLASS(TF_DocPDFViewer, TBar_Form)
public:
    using TBar_Form::TBar_Form;
    ~TF_DocPDFViewer() override;

    ToxSplit* Split = nullptr;
    ToxScrollPane* TreePane = nullptr;
    TPanel* P_Tools = nullptr;
    TSpeedButton* SB_Normal = nullptr;
    TSpeedButton* SB_Normal2 = nullptr;
    TSpeedButton* SB_FullScreen = nullptr;
    TSpeedButton* SB_FullScreen2 = nullptr;
    TSpeedButton* SB_TreeH = nullptr;
    TSpeedButton* SB_TreeV = nullptr;
    TCheckBox* CB_ExpandAll = nullptr;
    TTreeView* PdfTreeView = nullptr;
    ToxScrollPane* PDFPane = nullptr;
    TPanel* P_Pdf = nullptr;
    TLabel* L_NoDocMsg = nullptr;
    TLabel* L_AcrobatLoading = nullptr;
    TPanel* P_AcrobatSetup = nullptr;
    TBitBtn* Btn_LoadFromServer = nullptr;
    TCheckBox* cb_AutoDownload = nullptr;
    TTimer* Timer = nullptr;
    TTimer* PDFUpdateTimer = nullptr;

    // Rebuilds the tree from List (not owned; null: no documents) with the document-type images, then
    // shows the initial document.
    void SetDocItems(TDocItemsCollection* List, TCustomImageList* Images);
    // Loads FileName (when it differs from the one shown), then goes to Page (when 0 or more) and to
    // Destination (when not blank; else the top of the page, fitted to the width).
    void ShowDocument(const String& FileName, Integer Page, const String& Destination);
    // Gives the reader control back to the pool.
    void ReleaseReader();
    // The control the pane returns to from full screen.
    void SetReturnParent(TWinControl* Control);
    void UpdateButtons();
    void FullScreen();
    void NormalScreen();
    // The owning pane is going: nothing is shown any more.
    void SetInactive() { FInactive = true; }

    // State, for the pane and the tests.
    TPDF* Reader() const { return FReader; }
    bool ReaderReady() const { return FReaderReady; }
    bool ReaderPending() const { return FReaderPending; }
    bool Inactive() const { return FInactive; }
    bool Locked() const { return FLocked; }
    bool IsFullScreen() const { return FFullScreen; }
    bool OrientV() const { return FOrientV; }
    const String& CurrentFile() const { return FCurrentFile; }
    Integer CurrentPage() const { return FCurrentPage; }
    const String& CurrentDest() const { return FCurrentDest; }
    Integer LastCaptionTyp() const { return FLastCaptionTyp; }
    TDocItem0* EntryOf(TTreeNode* Node) const;

    // Form and control events.
    void FormCreate(TObject* Sender);
    void FormShow(TObject* Sender);
    void FormHide(TObject* Sender);
    void FormDestroy(TObject* Sender);
    void FormClose(TObject* Sender, TCloseAction& Action);
    void PdfTreeViewChange(TObject* Sender, TTreeNode* Node);
    void PdfTreeViewClick(TObject* Sender);
    void PdfTreeViewExpanded(TObject* Sender, TTreeNode* Node);
    void PdfTreeViewCollapsed(TObject* Sender, TTreeNode* Node);
    void TimerTimer(TObject* Sender);
    void PDFUpdateTimerTimer(TObject* Sender);
    void SB_FullScreenClick(TObject* Sender);
    void SB_NormalClick(TObject* Sender);
    void SB_TreeHClick(TObject* Sender);
    void SB_TreeVClick(TObject* Sender);
    void CB_ExpandAllClick(TObject* Sender);
    void SplitChange(TObject* Sender);
    void PDFPaneResize(TObject* Sender);

    // Called by the pool when another viewer took this one's control.
    void ReaderTaken();

private:
    void AddEntries(TDocItemsCollection* List, int Depth);
    // An entry's Level plus the offset of Depth, within the node table.
    Integer LevelAt(Integer Level, int Depth) const;
    void ReleaseDocItems();
    void SelectInitialDocument();
    void ReadSettings();
    void SaveSettings();
    void SetOrientation(bool Vertical);
    bool AttachReader();

    String FCurrentFile;
    Integer FCurrentPage = 1;
    String FCurrentDest;
    Integer FLastCaptionTyp = 0;
    TDocItem0* FShowEntry = nullptr;
    bool FUserChoice = false;
    bool FChoosingInitial = false;
    bool FLocked = false;
    bool FInactive = true;
    bool FReaderReady = false;
    bool FReaderPending = true;
    bool FFullScreen = false;
    bool FShowing = false;
    bool FOrientV = true;
    TWinControl* FReturnParent = nullptr;
    TFormBorderStyle FSavedBorder = bsNone;
    TPDF* FReader = nullptr;
    TDocItemsCollection* FList = nullptr;
    // The items whose entries the tree shows (the list's own and those entries name), held in their caches.
    std::vector<TCatItem*> FHeldItems;
    bool FNestingStopped = false;
    // The tree's last node at each level and the level offset of each nesting depth.
    static constexpr int MaxLevel = 64;
    static constexpr int MaxDepth = 20;
    TTreeNode* FNodes[MaxLevel + 1] = {};
    Integer FOffsets[MaxDepth + 1] = {};
};
