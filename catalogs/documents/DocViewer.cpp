/*
 * Shows a document list as a tree and the chosen PDF in a reader control borrowed from a small
 * pool that all viewers share. SetDocItems builds the tree; a selection is stored in FShowEntry
 * and handled by the next PDFUpdateTimer tick, which either calls ShowDocument or hands a non-PDF
 * target to the system. ShowDocument does nothing until TimerTimer has cleared FInactive, and it
 * attaches a reader only when there is a file to show. ReleaseReader returns the reader and leaves
 * the viewer locked, so code that wants to go on showing must clear FLocked and set
 * FReaderPending.
 */
#include "DocViewer.h"

#include "DMCatDoc.h"

#include "catalog/CatHolds.h"
#include "catalog/CatItems.h"
#include "catalog/DocItems.h"
#include "objects/tools/Messages.h"
#include "objects/tools/Settings.h"
#include "objects/tools/Tools.h"
#include "platform/core/Reflection.h"
#include "platform/graphics/ScreenInfo.h"
#include "platform/system/Shell.h"
#include "server/ServerPaths.h"

#include <QDir>
#include <QFileInfo>
#include <QMimeDatabase>

#include <algorithm>
#include <array>

// Global on purpose of use: when ShowDocument clears it after a failure, ShowDocument returns at
// once in every viewer, and new panes are made without one.
bool PdfViewingEnabled = true;
bool AutoDownload = false;

namespace {

// A slot is free when it has no Reader or its Reader has no parent. Holder is the viewer to tell
// when the reader is taken away, and Attached is an order number, higher for a later attachment.
struct TSlot {
    TPDF* Reader = nullptr;
    TF_DocPDFViewer* Holder = nullptr;
    quint64 Attached = 0;
};
std::array<TSlot, ReaderPoolSize> Pool;
quint64 AttachCount = 0;
// The function-local static is built on first use, so a factory can be set during static
// initialisation of another source file.
TReaderFactory& Factory() {
    static TReaderFactory F;
    return F;
}

// An installed factory is used without asking whether PDF support is available. It may return
// null, which AcquireReader turns into an exception.
TPDF* MakeReader() {
    if (Factory()) return Factory()();
    if (!PdfDocumentsAvailable()) throw Exception(QStringLiteral("PDF documents cannot be read in this build"));
    return new TPDF(nullptr);
}

// The control for Viewer: a new one in an empty slot, a free one (no parent), else the one attached
// longest ago, taken from its viewer.
TPDF* AcquireReader(TF_DocPDFViewer* Viewer) {
    TSlot* Chosen = nullptr;
    for (TSlot& S : Pool)
        if (!S.Reader || !S.Reader->Parent()) {
            Chosen = &S;
            break;
        }
    if (!Chosen) {
        // With Attached values 5, 2, 7 and 4 the second slot is taken.
        Chosen = &*std::min_element(Pool.begin(), Pool.end(),
                                    [](const TSlot& A, const TSlot& B) { return A.Attached < B.Attached; });
        // The old holder must drop its pointer before Holder is overwritten below; otherwise two
        // viewers would use one control.
        if (Chosen->Holder && Chosen->Holder != Viewer) Chosen->Holder->ReaderTaken();
        Chosen->Reader->SetParent(nullptr);
    }
    // If making the reader throws, the slot stays empty and can be tried again, because Holder and
    // Attached are set only afterwards.
    if (!Chosen->Reader) Chosen->Reader = MakeReader();
    if (!Chosen->Reader) throw Exception(QStringLiteral("No reader control"));
    Chosen->Holder = Viewer;
    Chosen->Attached = ++AttachCount;
    return Chosen->Reader;
}

// Only the link to the viewer goes; the reader stays in its slot for reuse. Without this a later
// AcquireReader or FreePDFViewers could call ReaderTaken on a viewer that is already destroyed.
void ForgetHolder(TPDF* Reader) {
    for (TSlot& S : Pool)
        if (S.Reader == Reader) S.Holder = nullptr;
}

bool DocumentExists(const String& FileName) { return !FileName.isEmpty() && QFileInfo(FileName).isFile(); }

// Nothing shown, nothing pending: the initial document when there is none.
struct TGuard {
    // The flag ends as false, not as its former value, so guards on the same flag must not be
    // nested. The destructor also clears it when an exception leaves the block.
    bool& Flag;
    explicit TGuard(bool& F) : Flag(F) { Flag = true; }
    ~TGuard() { Flag = false; }
};

const String SettingsSection = QStringLiteral("F_DocPDFViewer");
const String RefusedDocumentText =
    QStringLiteral("Dokument %S nie zostanie otwarty: leży poza folderem dokumentacji albo jest programem.");

}  // namespace

// Affects all viewers, not just the caller's: each holder is told first so that none keeps a
// pointer to a deleted control. The emptied slots are filled again on demand.
void FreePDFViewers() {
    for (TSlot& S : Pool) {
        if (S.Holder) S.Holder->ReaderTaken();
        delete S.Reader;
        S = TSlot();
    }
}

// Readers already in the pool stay as they are; only those made later come from the new factory.
void SetReaderFactory(TReaderFactory F) { Factory() = std::move(F); }

TPDF* PooledReader(int Slot) { return Slot >= 0 && Slot < ReaderPoolSize ? Pool[size_t(Slot)].Reader : nullptr; }

// Judges by name alone, without opening the file: "Manual.PDF" with trailing blanks passes, while
// a web address ending in .pdf does not and is opened outside.
bool IsPdfDocument(const String& FileName) {
    const String Name = TrimStr(FileName);
    if (Name.contains(QLatin1String("://")) || Name.startsWith(QLatin1String("mailto:"), Qt::CaseInsensitive)) return false;
    return Name.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive);
}

String DocumentPath(const String& FileName) {
    const String Name = HostFileToLocal(TrimStr(FileName));
    if (Name.isEmpty() || QDir::isAbsolutePath(Name) || DocDir.isEmpty()) return Name;
    // Joined without a separator, so DocDir has to end with one: "/docs/" and "a/b.pdf" give
    // "/docs/a/b.pdf". Existence and place of the file are for the caller to check.
    return DocDir + Name;
}

namespace {
bool InsideFolder(const String& Canonical, const String& Folder) {
    if (Folder.isEmpty()) return false;
    const String Dir = QFileInfo(Folder).canonicalFilePath();
    // The added slash makes the match stop at a whole folder name: with "/docs" as the folder,
    // "/docs2/a.pdf" is outside. A folder that does not exist contains nothing.
    return !Dir.isEmpty() && Canonical.startsWith(Dir + QLatin1Char('/'));
}

bool HasScheme(const String& Text, std::initializer_list<const char*> Schemes) {
    for (const char* S : Schemes)
        if (Text.startsWith(QLatin1String(S), Qt::CaseInsensitive)) return true;
    return false;
}
}  // namespace

bool InsideDocumentFolders(const String& Path) {
    // The real place of the file: ".." and links resolved (empty for a missing file).
    const String Canonical = Path.isEmpty() ? String() : QFileInfo(Path).canonicalFilePath();
    // Because the resolved path is compared, "/docs/../other/a.pdf" is tested as "/other/a.pdf"
    // and fails for "/docs". A missing file fails too, so callers treat it like one outside.
    return !Canonical.isEmpty() && (InsideFolder(Canonical, DocDir) || InsideFolder(Canonical, FamilyDocDir));
}

// Goes from permissions to suffix to content, and a single hit is enough. A PDF with an execute
// bit therefore counts as a program too; this matters when it is opened outside, as the built-in
// reader does not ask here.
bool IsProgramFile(const String& Path) {
    const QFileInfo Info(Path);
    if (Info.permissions() & (QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther)) return true;
    static const QStringList Launchers{
        QStringLiteral("desktop"), QStringLiteral("exe"),  QStringLiteral("com"),  QStringLiteral("bat"),
        QStringLiteral("cmd"),     QStringLiteral("msi"),  QStringLiteral("lnk"),  QStringLiteral("scr"),
        QStringLiteral("pif"),     QStringLiteral("cpl"),  QStringLiteral("vbs"),  QStringLiteral("ps1"),
        QStringLiteral("sh"),      QStringLiteral("bash"), QStringLiteral("py"),   QStringLiteral("pl"),
        QStringLiteral("rb"),      QStringLiteral("jar"),  QStringLiteral("run"),  QStringLiteral("appimage"),
        QStringLiteral("bin"),     QStringLiteral("so"),   QStringLiteral("js"),   QStringLiteral("command")};
    // The suffix is the part after the last dot, so "manual.pdf.exe" is judged as "exe".
    if (Launchers.contains(Info.suffix(), Qt::CaseInsensitive)) return true;
    QFile F(Path);
    if (!F.open(QIODevice::ReadOnly)) return true;  // nothing that can be looked at is handed on
    // All content tests below see just these first 64 KB.
    const QByteArray Head = F.read(64 * 1024);
    // The ELF literal is split because "\x7fE" would read the E as one more hex digit.
    if (Head.startsWith("#!") || Head.startsWith("\x7f" "ELF") || Head.startsWith("MZ")) return true;
    // A desktop entry launches its Exec line whatever its name: the desktop opener knows it by its content
    // (the MIME database), and a key file reader takes a group header after comments and blank lines too.
    if (QMimeDatabase().mimeTypeForData(Head).inherits(QStringLiteral("application/x-desktop"))) return true;
    // A UTF-8 byte order mark would keep the first line from starting with the bracket looked for
    // below.
    const QByteArray Text = Head.startsWith("\xef\xbb\xbf") ? Head.mid(3) : Head;
    for (const QByteArray& Line : Text.split('\n')) {
        const QByteArray L = Line.trimmed().toLower();
        // Trimming removes indentation and a trailing carriage return. The action header is
        // matched without its closing bracket, since a name follows it.
        if (L.startsWith("[desktop entry]") || L.startsWith("[desktop action") || L.startsWith("[kde desktop entry]"))
            return true;
    }
    return false;
}

// Turns a document name into what may be handed to ShellExecute, or an empty string when it is
// refused. The order of the tests matters: an address with "://" is settled first, so an "@"
// inside it does not make it a mail address.
String ShellTarget(const String& FileName) {
    const String File = TrimStr(FileName);
    if (File.isEmpty()) return String();
    if (File.contains(QLatin1String("://")))
        return HasScheme(File, {"http://", "https://", "ftp://"}) ? File : String();
    // Tested before the "@" rule, which would put a second "mailto:" in front.
    if (HasScheme(File, {"mailto:"})) return File;
    // "name@host" becomes "mailto:name@host"; a file with "@" in its name is taken as a file only
    // if its path contains a slash.
    if (File.contains(QLatin1Char('@')) && !File.contains(QLatin1Char('/'))) return QStringLiteral("mailto:") + File;
    if (File.startsWith(QLatin1String("www."), Qt::CaseInsensitive)) return QStringLiteral("http://") + File;
    const String Path = DocumentPath(File);
    if (!InsideDocumentFolders(Path) || !QFileInfo(Path).isFile() || IsProgramFile(Path)) return String();
    // Returns the resolved path rather than the given one, so a link in the name is opened as the
    // file it pointed to when checked.
    return QFileInfo(Path).canonicalFilePath();
}

// Links take the same rules as document names; a file URL is first changed to a local path,
// because ShellTarget would refuse it for its "://".
String LinkShellTarget(const String& Url) {
    const String Link = TrimStr(Url);
    if (Link.startsWith(QLatin1String("file:"), Qt::CaseInsensitive)) {
        const String Path = QUrl(Link).toLocalFile();
        // Only a whole path: a relative one would be taken from the documentation folder.
        return QDir::isAbsolutePath(Path) ? ShellTarget(Path) : String();
    }
    return ShellTarget(Link);
}

void ShowRefusedDocument(const String& Name) { ShowErrorTextFmt(RefusedDocumentText, {TrimStr(Name)}); }

// ---- TF_DocPDFViewer ----

BEGIN_CLASS(TF_DocPDFViewer, TBar_Form)
    PUBLISHED_FIELD("Split", &TF_DocPDFViewer::Split)
    PUBLISHED_FIELD("TreePane", &TF_DocPDFViewer::TreePane)
    PUBLISHED_FIELD("P_Tools", &TF_DocPDFViewer::P_Tools)
    PUBLISHED_FIELD("SB_Normal", &TF_DocPDFViewer::SB_Normal)
    PUBLISHED_FIELD("SB_Normal2", &TF_DocPDFViewer::SB_Normal2)
    PUBLISHED_FIELD("SB_FullScreen", &TF_DocPDFViewer::SB_FullScreen)
    PUBLISHED_FIELD("SB_FullScreen2", &TF_DocPDFViewer::SB_FullScreen2)
    PUBLISHED_FIELD("SB_TreeH", &TF_DocPDFViewer::SB_TreeH)
    PUBLISHED_FIELD("SB_TreeV", &TF_DocPDFViewer::SB_TreeV)
    PUBLISHED_FIELD("CB_ExpandAll", &TF_DocPDFViewer::CB_ExpandAll)
    PUBLISHED_FIELD("PdfTreeView", &TF_DocPDFViewer::PdfTreeView)
    PUBLISHED_FIELD("PDFPane", &TF_DocPDFViewer::PDFPane)
    PUBLISHED_FIELD("P_Pdf", &TF_DocPDFViewer::P_Pdf)
    PUBLISHED_FIELD("L_NoDocMsg", &TF_DocPDFViewer::L_NoDocMsg)
    PUBLISHED_FIELD("L_AcrobatLoading", &TF_DocPDFViewer::L_AcrobatLoading)
    PUBLISHED_FIELD("P_AcrobatSetup", &TF_DocPDFViewer::P_AcrobatSetup)
    PUBLISHED_FIELD("Btn_LoadFromServer", &TF_DocPDFViewer::Btn_LoadFromServer)
    PUBLISHED_FIELD("cb_AutoDownload", &TF_DocPDFViewer::cb_AutoDownload)
    PUBLISHED_FIELD("Timer", &TF_DocPDFViewer::Timer)
    PUBLISHED_FIELD("PDFUpdateTimer", &TF_DocPDFViewer::PDFUpdateTimer)
    PUBLISHED_METHOD("FormCreate", &TF_DocPDFViewer::FormCreate)
    PUBLISHED_METHOD("FormShow", &TF_DocPDFViewer::FormShow)
    PUBLISHED_METHOD("FormHide", &TF_DocPDFViewer::FormHide)
    PUBLISHED_METHOD("FormDestroy", &TF_DocPDFViewer::FormDestroy)
    PUBLISHED_METHOD("FormClose", &TF_DocPDFViewer::FormClose)
    PUBLISHED_METHOD("PdfTreeViewChange", &TF_DocPDFViewer::PdfTreeViewChange)
    PUBLISHED_METHOD("PdfTreeViewClick", &TF_DocPDFViewer::PdfTreeViewClick)
    PUBLISHED_METHOD("PdfTreeViewExpanded", &TF_DocPDFViewer::PdfTreeViewExpanded)
    PUBLISHED_METHOD("PdfTreeViewCollapsed", &TF_DocPDFViewer::PdfTreeViewCollapsed)
    PUBLISHED_METHOD("TimerTimer", &TF_DocPDFViewer::TimerTimer)
    PUBLISHED_METHOD("PDFUpdateTimerTimer", &TF_DocPDFViewer::PDFUpdateTimerTimer)
    PUBLISHED_METHOD("SB_FullScreenClick", &TF_DocPDFViewer::SB_FullScreenClick)
    PUBLISHED_METHOD("SB_NormalClick", &TF_DocPDFViewer::SB_NormalClick)
    PUBLISHED_METHOD("SB_TreeHClick", &TF_DocPDFViewer::SB_TreeHClick)
    PUBLISHED_METHOD("SB_TreeVClick", &TF_DocPDFViewer::SB_TreeVClick)
    PUBLISHED_METHOD("CB_ExpandAllClick", &TF_DocPDFViewer::CB_ExpandAllClick)
    PUBLISHED_METHOD("SplitChange", &TF_DocPDFViewer::SplitChange)
    PUBLISHED_METHOD("PDFPaneResize", &TF_DocPDFViewer::PDFPaneResize)
END_CLASS

TF_DocPDFViewer::~TF_DocPDFViewer() {
    // A reader still placed here goes back to the pool before the controls go.
    if (FReader) {
        // The pool must forget this object before it is gone, or the next viewer short of a reader
        // would call ReaderTaken on it.
        ForgetHolder(FReader);
        FReader->SetParent(nullptr);
        FReader = nullptr;
    }
    // The tree is gone with the controls: its documentation items may leave the cache now.
    ReleaseDocItems();
}

// The node data is a plain pointer to the list entry put there by AddEntries. It stays usable only
// while the list and the items in FHeldItems live.
TDocItem0* TF_DocPDFViewer::EntryOf(TTreeNode* Node) const { return Node ? static_cast<TDocItem0*>(Node->Data()) : nullptr; }

void TF_DocPDFViewer::FormCreate(TObject*) {
    // EmptyInt stands for no document kind remembered yet, so SelectInitialDocument skips its
    // first search.
    FLastCaptionTyp = EmptyInt;
    FReaderPending = true;
    FOrientV = true;
    FInactive = true;
    CB_ExpandAll->SetLeft(SB_TreeV->Left() + SB_TreeV->Width() + 4);
}

void TF_DocPDFViewer::ReadSettings() {
    // A stored 90 is read as 75, which leaves at least a quarter of the split to the other side.
    Split->SetPercentX(Byte(std::min<int>(75, ReadSettingByte(SettingsSection, QStringLiteral("PercentX"), 1, 25))));
    Split->SetPercentY(Byte(std::min<int>(75, ReadSettingByte(SettingsSection, QStringLiteral("PercentY"), 1, 25))));
    SetOrientation(ReadSettingBool(SettingsSection, QStringLiteral("OrientV"), 1, true));
    CB_ExpandAll->SetCheckedValue(ReadSettingBool(SettingsSection, QStringLiteral("AutoExpandTree"), 1, true));
}

void TF_DocPDFViewer::SaveSettings() {
    WriteSettingByte(Split->PercentX(), SettingsSection, QStringLiteral("PercentX"), 1);
    WriteSettingByte(Split->PercentY(), SettingsSection, QStringLiteral("PercentY"), 1);
    WriteSettingBool(FOrientV, SettingsSection, QStringLiteral("OrientV"), 1);
    WriteSettingBool(CB_ExpandAll->Checked(), SettingsSection, QStringLiteral("AutoExpandTree"), 1);
}

void TF_DocPDFViewer::SetOrientation(bool Vertical) {
    FOrientV = Vertical;
    Split->SetOrientation(Vertical ? oxsVert : oxsHorz);
    UpdateButtons();
}

void TF_DocPDFViewer::FormShow(TObject*) {
    // Settings are read only while the viewer is inactive, so showing an active viewer again keeps
    // the user's layout. The selection made here cannot load anything until the Timer tick
    // activates the viewer.
    if (FInactive) {
        ReadSettings();
        SelectInitialDocument();
        Timer->SetEnabled(true);
    }
    UpdateButtons();
}

void TF_DocPDFViewer::FormHide(TObject*) { Timer->SetEnabled(false); }

void TF_DocPDFViewer::FormDestroy(TObject*) {
    // Both timers stop first, so that no later tick looks for a reader again after it has been
    // released.
    Timer->SetEnabled(false);
    PDFUpdateTimer->SetEnabled(false);
    ReleaseReader();
    SaveSettings();
}

void TF_DocPDFViewer::FormClose(TObject*, TCloseAction&) {
    Timer->SetEnabled(false);
    ReleaseReader();
    // Deletes the readers of other open viewers as well; they learn of it through ReaderTaken and
    // can attach a new one later.
    FreePDFViewers();
}

// While FLocked is set, tree changes and ShowDocument are ignored. FullScreen and NormalScreen
// unlock explicitly, and SetDocItems does so when its guard ends.
void TF_DocPDFViewer::ReleaseReader() {
    FLocked = true;
    if (FReader) {
        ForgetHolder(FReader);
        // Losing its parent is what marks the reader as free in the pool; loading an empty name
        // then drops the old document before another viewer gets the control.
        FReader->SetParent(nullptr);
        FReader->LoadFile(String());
    }
    FCurrentFile.clear();
    FReader = nullptr;
    FReaderReady = false;
}

void TF_DocPDFViewer::ReaderTaken() {
    // The control went to another viewer: this one attaches one again when the user next picks a
    // document (not by itself, or five viewers would take the four controls from each other in turn).
    FReader = nullptr;
    FReaderReady = false;
    FReaderPending = true;
    // With the old name kept, ShowDocument would take the file as already loaded and never load it
    // into the next reader.
    FCurrentFile.clear();
    if (L_NoDocMsg) L_NoDocMsg->SetVisible(false);
}

// This is where NormalScreen puts the pane back. While it is null, UpdateButtons hides all full
// screen buttons.
void TF_DocPDFViewer::SetReturnParent(TWinControl* Control) { FReturnParent = Control; }

// ---- the tree ----

void TF_DocPDFViewer::SetDocItems(TDocItemsCollection* List, TCustomImageList* Images) {
    FList = List;
    // The pending entry belongs to the old list. It is dropped and its timer stopped before the
    // old items are released, or a late tick would read an entry that may be gone.
    FShowEntry = nullptr;
    PDFUpdateTimer->SetEnabled(false);
    {
        // Tree events raised while the nodes are replaced are ignored. The guard must end before
        // SelectInitialDocument, whose selection would otherwise be ignored too.
        TGuard Lock(FLocked);
        TTreeNodes* Nodes = PdfTreeView->Items();
        Nodes->BeginUpdate();
        PdfTreeView->SetImages(Images);
        Nodes->Clear();
        // FNodes holds the last node added at each level and FOffsets the level shift at each
        // nesting depth; leftovers would hang new entries under deleted nodes.
        std::fill(std::begin(FNodes), std::end(FNodes), nullptr);
        std::fill(std::begin(FOffsets), std::end(FOffsets), 0);
        // The items the old tree showed are let go only after the new one holds its own.
        std::vector<TCatItem*> Shown;
        Shown.swap(FHeldItems);
        FNestingStopped = false;
        // The list's own item too: a cache may hold it (a producer's documents).
        if (List && List->OwnerItem) {
            HoldCatItem(List->OwnerItem);
            FHeldItems.push_back(List->OwnerItem);
        }
        if (List) AddEntries(List, 0);
        for (TCatItem* Item : Shown) ReleaseCatItem(Item);
        // PdfTreeViewExpanded does nothing under the lock, which is why the loop below sets the
        // open images itself.
        if (CB_ExpandAll->Checked()) PdfTreeView->FullExpand();
        // Folders expanded here show open like those the user expands.
        for (int I = 0; I < Nodes->Count(); ++I)
            if (TTreeNode* N = Nodes->Item(I); N->Expanded() && N->ImageIndex() == 0) {
                N->SetImageIndex(1);
                N->SetSelectedIndex(1);
            }
        Nodes->EndUpdate();
    }
    SelectInitialDocument();
}

// Level 3 with an offset of 2 gives 5, and level -4 with the same offset gives 0. The sum is made
// in 64 bits, so a huge stored level is clamped instead of overflowing.
Integer TF_DocPDFViewer::LevelAt(Integer Level, int Depth) const {
    // Levels of a damaged catalogue may be anything: the sum is kept inside the node table.
    return Integer(std::clamp<qint64>(qint64(Level) + FOffsets[Depth], 0, MaxLevel));
}

// Builds the tree from a flat list in which each entry only knows its level: levels 0, 1, 1, 0
// give a node with two children and then a second top node. An entry that refers to another item
// gets no node; that item's entries are inserted in its place by recursion.
void TF_DocPDFViewer::AddEntries(TDocItemsCollection* List, int Depth) {
    const Integer Count = List->Count();
    for (Integer I = 0; I < Count; ++I) {
        TDocItem0* E = List->Doc(I);
        if (!E) continue;
        if (E->IsDocItem()) {
            // After the one message about too deep a chain, no reference is followed any more.
            if (FNestingStopped) continue;
            auto* Item = dynamic_cast<TCatDocViewerItem*>(E->GetCatDocItem());
            if (!Item || !E->VisibleForUser) continue;
            // The depth limit also ends references that lead back to the same item, which would
            // otherwise recurse without end.
            if (Depth + 1 <= MaxDepth) {
                // Nodes will point to entries of this item, so it is held before its list is read.
                // An item referred to twice is held and listed twice, which keeps holds and
                // releases equal.
                HoldCatItem(Item);
                FHeldItems.push_back(Item);
                // A reference at level 1 under an offset of 2 sets the next offset to 3, so the
                // level 0 entries of the referred item land at level 3.
                FOffsets[Depth + 1] = LevelAt(E->GetLevel(), Depth);
                if (Item->GetDocItems()) AddEntries(Item->GetDocItems(), Depth + 1);
            } else {
                FNestingStopped = true;
                ShowErrorFmt(10341, {E->GetCaption()});
            }
            continue;
        }
        const String Caption = E->GetCaption();
        if (IsBlank(Caption) || !E->VisibleForUser) continue;
        const Integer Level = LevelAt(E->GetLevel(), Depth);
        // Where no node was added one level up, as when a list begins with levels 0 and 2, the
        // entry goes to the top of the tree.
        TTreeNode* Parent = Level > 0 ? FNodes[Level - 1] : nullptr;
        TTreeNodes* Nodes = PdfTreeView->Items();
        TTreeNode* Node = Parent ? Nodes->AddChildObject(Parent, Caption, E) : Nodes->AddObject(nullptr, Caption, E);
        FNodes[Level] = Node;
        Integer Image;
        // An entry followed by a deeper one gets the closed folder image 0; level 0 before level 1
        // is such a case. Others get the image of their type, or 2 when they have none.
        if (I + 1 < Count && List->Doc(I + 1) && Level < LevelAt(List->Doc(I + 1)->GetLevel(), Depth))
            Image = 0;
        else
            Image = E->TypeImageIndex() >= 0 ? E->TypeImageIndex() : 2;
        Node->SetImageIndex(Image);
        Node->SetSelectedIndex(Image);
    }
}

// Gives back one hold for each entry in FHeldItems. Call it only when the tree no longer shows
// these items; a second call finds the list empty and does nothing.
void TF_DocPDFViewer::ReleaseDocItems() {
    for (TCatItem* Item : FHeldItems) ReleaseCatItem(Item);
    FHeldItems.clear();
}

void TF_DocPDFViewer::SelectInitialDocument() {
    TTreeNodes* Nodes = PdfTreeView->Items();
    TTreeNode* Found = nullptr;
    // The initial document is one the reader shows: other files would start a program unasked.
    auto Shown = [this](TTreeNode* N) {
        TDocItem0* E = EntryOf(N);
        return E && !IsBlank(E->GetFileName()) && IsPdfDocument(E->GetFileName());
    };
    // Looks first for a PDF of the kind last chosen, so that going from item to item keeps showing
    // the same sort of document. Failing that, the first PDF in the tree is taken.
    if (FLastCaptionTyp != EmptyInt)
        for (int I = 0; I < Nodes->Count() && !Found; ++I)
            if (Shown(Nodes->Item(I)) && EntryOf(Nodes->Item(I))->CaptionTyp == FLastCaptionTyp) Found = Nodes->Item(I);
    for (int I = 0; I < Nodes->Count() && !Found; ++I)
        if (Shown(Nodes->Item(I))) Found = Nodes->Item(I);
    if (!Found) {
        // The empty name unloads the previous item's document and brings up the label for a
        // missing one.
        ShowDocument(String(), 1, String());
        return;
    }
    TGuard Initial(FChoosingInitial);
    // Called directly so that the entry is queued even if Found is already the selected node.
    // FChoosingInitial marks the choice as not made by the user.
    if (!FReader) PdfTreeViewChange(PdfTreeView, Found);
    PdfTreeView->SetSelected(Found);
}

void TF_DocPDFViewer::PdfTreeViewChange(TObject*, TTreeNode* Node) {
    TDocItem0* E = EntryOf(Node);
    if (!E || FLocked) return;
    const bool TimerWasOn = Timer->Enabled();
    // The activation timer is held back while the choice is handled and goes on afterwards only if
    // it was running.
    Timer->SetEnabled(false);
    if (IsBlank(E->GetFileName())) {
        Node->Expand(false);
    } else {
        FShowEntry = E;
        FUserChoice = !FChoosingInitial;
        FLastCaptionTyp = E->CaptionTyp;
        // Switching the timer off and on restarts its wait, so running through the tree with the
        // arrow keys loads just the entry where the user stops.
        PDFUpdateTimer->SetEnabled(false);
        PDFUpdateTimer->SetEnabled(true);
    }
    if (TimerWasOn) Timer->SetEnabled(true);
}

void TF_DocPDFViewer::PdfTreeViewClick(TObject*) {
    PDFModeChanged(1);
    Timer->SetEnabled(false);
    // A viewer whose control went to another one takes one again on a click on its document.
    if (!FReader && !FInactive && PdfTreeView->Selected()) PdfTreeViewChange(PdfTreeView, PdfTreeView->Selected());
}

// Only the folder images change with the state: a document node that got children (a deeper entry
// after a shallower one) keeps its own image.
void TF_DocPDFViewer::PdfTreeViewExpanded(TObject*, TTreeNode* Node) {
    if (!FLocked && Node->ImageIndex() == 0) {
        Node->SetImageIndex(1);
        Node->SetSelectedIndex(1);
    }
}

void TF_DocPDFViewer::PdfTreeViewCollapsed(TObject*, TTreeNode* Node) {
    if (!FLocked && Node->ImageIndex() == 1) {
        Node->SetImageIndex(0);
        Node->SetSelectedIndex(0);
    }
}

void TF_DocPDFViewer::PDFUpdateTimerTimer(TObject*) {
    PDFUpdateTimer->SetEnabled(false);
    // ShowDocument processes messages before it returns, so another tick can arrive in the middle;
    // it ends here.
    if (FShowing || !FShowEntry) return;
    TGuard Busy(FShowing);
    const String File = FShowEntry->GetFileName();
    if (!IsPdfDocument(File)) {
        // Office documents, web and mail addresses open outside, and only when the user asked.
        if (FUserChoice) {
            const String Target = ShellTarget(File);
            if (Target.isEmpty()) ShowRefusedDocument(File);
            else ShellExecute(Handle(), String(), Target, String(), String(), SW_SHOWNORMAL);
        }
        // One choice opens a file outside once; a later tick needs a new choice by the user.
        FUserChoice = false;
        return;
    }
    FUserChoice = false;
    // A document outside the documentation folders shows as a missing one.
    const String Path = DocumentPath(File);
    ShowDocument(InsideDocumentFolders(Path) ? Path : String(), FShowEntry->StartPage(), FShowEntry->Destination);
}

// ---- showing ----

bool TF_DocPDFViewer::AttachReader() {
    L_AcrobatLoading->SetVisible(true);
    FReader = AcquireReader(this);
    // Having a parent marks the pool slot as in use until the reader is released or taken.
    FReader->SetParent(P_Pdf);
    FReader->SetBounds(0, 0, std::max(0, P_Pdf->ClientWidth() - 2), std::max(0, P_Pdf->ClientHeight() - 2));
    FReader->SetAlign(alClient);
    FReader->SetVisible(true);
    // The focus passes through the reader and ends in the tree where possible, so the keys go on
    // moving between documents.
    if (FReader->CanFocus()) FReader->SetFocus();
    if (PdfTreeView->CanFocus()) PdfTreeView->SetFocus();
    // Failures leave by exception from AcquireReader or the calls above, and ShowDocument catches
    // them.
    return true;
}

// Attaches a reader if one is pending, loads the file if it differs from the current one, then
// goes to the page or destination. An empty or missing file name is a normal case that unloads the
// reader and shows the label.
void TF_DocPDFViewer::ShowDocument(const String& FileName, Integer Page, const String& Destination) {
    if (FLocked || FInactive || !PdfViewingEnabled) return;
    try {
        // A viewer with no file to show stays pending and takes no reader from the others.
        if (FReaderPending && DocumentExists(FileName)) {
            FReaderPending = false;
            if (!FReader) {
                try {
                    FReaderReady = AttachReader();
                } catch (const std::exception&) {
                    FReader = nullptr;
                    FReaderReady = false;
                }
                if (!FReaderReady) {
                    L_AcrobatLoading->SetVisible(false);
                    // A failed attachment puts up the setup panel here; the outer handler switches
                    // viewing off without it.
                    P_AcrobatSetup->SetVisible(true);
                    PdfViewingEnabled = false;
                    return;
                }
            }
            FReaderReady = true;
        }
        L_NoDocMsg->SetVisible(!AutoDownload);
        if (FReaderPending || !FReaderReady || !FReader) return;
        // For the file already loaded only the position changes: entries for pages 3 and 10 of one
        // PDF do not load it twice.
        bool Loaded = FileName == FCurrentFile && FReader->PageCount() > 0;
        if (FileName != FCurrentFile) {
            if (DocumentExists(FileName)) {
                L_NoDocMsg->SetVisible(false);
                TPanel* Loading = nullptr;
                if (!L_AcrobatLoading->Visible()) {
                    Loading = new TPanel(nullptr);
                    Loading->SetParent(PDFPane);
                    Loading->SetBevelInner(bvRaised);
                    Loading->SetBevelOuter(bvLowered);
                    Loading->SetColor(clInfoBk);
                    Loading->SetCaption(LoadMessageText(10344, {}));
                    const Integer H = PDFPane->Height();
                    // Centres the 40 high panel: a height of 300 gives a top of 130, and 301 gives
                    // 130.5, rounded to 131.
                    Loading->SetBounds(20, Integer(std::lround((H - 40) / 2.0)), std::max(0, PDFPane->Width() - 40), 40);
                    Loading->BringToFront();
                    // Painted at once, since the load that follows keeps the message loop from
                    // doing it.
                    Loading->Repaint();
                }
                Loaded = FReader->LoadFile(FileName);
                FReader->SetVisible(true);
                FReader->Repaint();
                delete Loading;
                L_AcrobatLoading->SetVisible(false);
            } else {
                FReader->LoadFile(String());
                L_NoDocMsg->SetVisible(true);
                Loaded = false;
            }
            // Stored even when loading failed: picking the same file again then finds no pages and
            // shows the label without another try.
            FCurrentFile = FileName;
        }
        L_AcrobatLoading->SetVisible(false);
        // A damaged document shows like a missing one.
        FReader->SetVisible(Loaded);
        L_NoDocMsg->SetVisible(!Loaded);
        if (Loaded) {
            // A negative page leaves the reader's own position. The destination is applied after
            // the page, so it decides when both are given.
            if (Page >= 0) FReader->setCurrentPage(Page);
            if (IsBlank(Destination)) FReader->setView(QStringLiteral("FitH,0"));
            else FReader->setNamedDest(Destination);
        }
        // Kept for FullScreen and NormalScreen, which show the document again at this place. It is
        // the position asked for, not the one the user scrolled to.
        FCurrentPage = Page;
        FCurrentDest = Destination;
        Repaint();
    } catch (const std::exception&) {
        PdfViewingEnabled = false;
        if (FReader) ForgetHolder(FReader);
        FReader = nullptr;
    }
    // Event handlers may run here, so a caller must not rely on the viewer's state being unchanged
    // afterwards.
    if (Application) Application->ProcessMessages();
}

void TF_DocPDFViewer::TimerTimer(TObject*) {
    Timer->SetEnabled(false);
    if (FReaderPending) {
        // From here on ShowDocument is let through, and the repeated selection queues the document
        // that FormShow could not load.
        FInactive = false;
        SelectInitialDocument();
    }
    // Keeps trying until some document has had a reader attached. ReaderTaken does not start this
    // timer, so a viewer that lost its reader waits for the user.
    if (FReaderPending && (!FReader || !FReader->Parent())) Timer->SetEnabled(true);
}

// ---- full screen and tools ----

void TF_DocPDFViewer::FullScreen() {
    SaveSettings();
    FFullScreen = true;
    auto* Pane = dynamic_cast<TCustomForm*>(Owner());
    if (Pane) {
        // Copied first because ReleaseReader clears FCurrentFile.
        const String File = FCurrentFile;
        // The reader leaves before the pane changes its parent and border, and ShowDocument
        // attaches one again at the end.
        ReleaseReader();
        Pane->SetVisible(false);
        Pane->SetParent(nullptr);
        FSavedBorder = Pane->BorderStyle();
        Pane->SetBorderStyle(bsNone);
        if (HostMode) Pane->SetFormStyle(fsStayOnTop);
        const QSize Screen = GetScreenInfo().Size;
        Pane->SetBounds(0, 0, Screen.width(), Screen.height());
        Pane->SetVisible(true);
        // Undoes the lock left by ReleaseReader and asks for a new reader; without both, the
        // ShowDocument call below would show nothing.
        FLocked = false;
        FReaderPending = true;
        Timer->SetEnabled(true);
        ShowDocument(File, FCurrentPage, FCurrentDest);
    }
    UpdateButtons();
}

void TF_DocPDFViewer::NormalScreen() {
    SaveSettings();
    SetBorderStyle(bsNone);
    auto* Pane = dynamic_cast<TCustomForm*>(Owner());
    if (Pane) {
        const String File = FCurrentFile;
        ReleaseReader();
        Pane->SetVisible(false);
        if (FReturnParent) {
            Pane->SetParent(FReturnParent);
            Pane->SetBounds(0, 0, FReturnParent->ClientWidth(), FReturnParent->ClientHeight());
            if (TCustomForm* Holder = GetParentForm(FReturnParent)) Holder->Realign();
        }
        Pane->SetFormStyle(fsNormal);
        Pane->SetBorderStyle(FSavedBorder);
        Pane->SetVisible(true);
        FLocked = false;
        FReaderPending = true;
        Timer->SetEnabled(true);
        // Cleared before ShowDocument, which processes messages, so that a handler running there
        // already sees the normal state. The line after the block covers a viewer without a pane.
        FFullScreen = false;
        ShowDocument(File, FCurrentPage, FCurrentDest);
    }
    FFullScreen = false;
    UpdateButtons();
}

void TF_DocPDFViewer::UpdateButtons() {
    if (!SB_Normal) return;
    // With a return parent exactly one of SB_Normal and SB_FullScreen is visible; their second
    // copies appear only while the tree is on top.
    if (FReturnParent) {
        const bool TreeOnTop = !FOrientV;
        SB_Normal->SetVisible(FFullScreen);
        SB_Normal2->SetVisible(FFullScreen && TreeOnTop);
        SB_FullScreen->SetVisible(!SB_Normal->Visible());
        SB_FullScreen2->SetVisible(!FFullScreen && TreeOnTop);
    } else {
        SB_Normal->SetVisible(false);
        SB_Normal2->SetVisible(false);
        SB_FullScreen->SetVisible(false);
        SB_FullScreen2->SetVisible(false);
    }
    // Each orientation button shows only while the other layout is active, so the visible one is
    // the change on offer.
    SB_TreeV->SetVisible(!FOrientV);
    SB_TreeH->SetVisible(FOrientV);
}

void TF_DocPDFViewer::SB_FullScreenClick(TObject*) { FullScreen(); }
void TF_DocPDFViewer::SB_NormalClick(TObject*) { NormalScreen(); }
void TF_DocPDFViewer::SB_TreeHClick(TObject*) { SetOrientation(false); }
void TF_DocPDFViewer::SB_TreeVClick(TObject*) { SetOrientation(true); }

void TF_DocPDFViewer::CB_ExpandAllClick(TObject*) {
    if (CB_ExpandAll->Checked()) PdfTreeView->FullExpand();
    else PdfTreeView->FullCollapse();
}

void TF_DocPDFViewer::SplitChange(TObject*) {
    // The tree keeps at least its smallest size.
    const Integer MinW = 56, MinH = 56;
    // A position of 40 is moved to 56. If that raises this event again, the test fails and nothing
    // more happens.
    if (FOrientV && Split->PositionX() < MinW) Split->SetPositionX(MinW);
    if (!FOrientV && Split->PositionY() < MinH) Split->SetPositionY(MinH);
}

void TF_DocPDFViewer::PDFPaneResize(TObject*) {
    if (!Btn_LoadFromServer || !Btn_LoadFromServer->Parent()) return;
    // A 100 wide button in a 300 wide parent starts at 100; the check box lines up with its left
    // edge.
    Btn_LoadFromServer->SetLeft((Btn_LoadFromServer->Parent()->ClientWidth() - Btn_LoadFromServer->Width()) / 2);
    cb_AutoDownload->SetLeft(Btn_LoadFromServer->Left());
}
