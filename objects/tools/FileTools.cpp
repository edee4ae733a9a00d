/*
 * Finds free sibling names, reads file attributes and puts finished content in a target's place by
 * rename. SaveFileSafely takes the longest path: CanReplaceFile checks the target,
 * MakeTempFileName names a sibling, the caller's writer fills it, and renames bring first the new
 * file and then the backup into place. The order of these steps carries the guarantee: content is
 * synced before its rename, the folder after it. The collection functions at the end depend on one
 * fixed order of three 16-bit values.
 */
#include "FileTools.h"

#include "objects/ObjStream.h"
#include "objects/tools/Messages.h"
#include "platform/core/SysUtils.h"
#include "platform/system/Registry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {
// Without a separator both searches give -1, so the result is 0 and the whole string counts as the
// name.
qsizetype NameStart(const String& FileName) {
    const qsizetype Slash = std::max(FileName.lastIndexOf(QLatin1Char('/')), FileName.lastIndexOf(QLatin1Char('\\')));
    return Slash + 1;
}

// QFileInfo::exists follows links and denies one whose target is gone; the isSymLink test keeps
// such a name taken.
bool Exists(const String& Name) { return QFileInfo::exists(Name) || QFileInfo(Name).isSymLink(); }

// Makes what was written to Name durable before it takes another file's place.
void SyncFile(const String& Name) {
    // A read-only descriptor is enough for fsync and also opens a folder, which the callers sync
    // after a rename.
    const int Fd = ::open(QFile::encodeName(Name).constData(), O_RDONLY);
    if (Fd < 0) return;
    ::fsync(Fd);
    ::close(Fd);
}
}  // namespace

void MakeUniqueFileName(const String& FileName, const String& Ext, String& Result) {
    const String Base = ChangeFileExt(FileName, Ext);
    Result = Base;
    const qsizetype Start = NameStart(Base);
    // With "dir/a.TMP" (9 characters, name from 4) the counter 1 gives "dir/a.TM1" and 1000 gives
    // "dir/a1000". At 10000 only 4 characters would remain, which is not above 4, so the result is
    // "dir/a.TMP10000". No file is created here.
    for (int N = 1; Exists(Result); ++N) {
        const String Digits = QString::number(N);
        // The counter never eats into the folder part: past the whole name it is appended instead.
        if (Base.size() - Digits.size() > Start)
            Result = Base.left(Base.size() - Digits.size()) + Digits;
        else
            Result = Base + Digits;
    }
}

void MakeTempFileName(const String& FileName, String& Result) {
    MakeUniqueFileName(FileName, QStringLiteral(".TMP"), Result);
}

// "a.docx" becomes "a.~doc". Since only three characters of the extension survive, "a.docm" shares
// that backup name.
String BackupFileName(const String& FileName) {
    const String Ext = ExtractFileExt(FileName);
    if (Ext.isEmpty()) return FileName + QStringLiteral(".~");
    return FileName.left(FileName.size() - Ext.size()) + QStringLiteral(".~") + Ext.mid(1, 3);
}

bool GetFileAttr(const String& FileName, Integer& Attr) {
    Attr = 0;
    QFileInfo Info(FileName);
    if (FileName.contains(QLatin1Char('*')) || FileName.contains(QLatin1Char('?'))) {
        const qsizetype Start = NameStart(FileName);
        // The folder part keeps its separator; a bare pattern is looked up in the current folder.
        QDir Dir(Start > 0 ? FileName.left(Start) : QStringLiteral("."));
        // Sorting by name fixes which match comes first, whatever order the file system lists them
        // in.
        const QFileInfoList Found =
            Dir.entryInfoList(QStringList{FileName.mid(Start)}, QDir::AllEntries | QDir::Hidden | QDir::System, QDir::Name);
        if (Found.isEmpty()) return false;
        Info = Found.first();
    }
    if (!Info.exists()) return false;
    // Either faDirectory or faArchive is set for whatever is found, so Attr is 0 only together
    // with a False answer.
    Attr = Info.isDir() ? faDirectory : faArchive;
    if (!(Info.permissions() & QFileDevice::WriteOwner)) Attr |= faReadOnly;
    if (Info.fileName().startsWith(QLatin1Char('.'))) Attr |= faHidden;
    return true;
}

// A missing file answers False, so a target that is yet to be created does not count as read-only.
bool IsReadOnlyFile(const String& FileName) {
    Integer Attr;
    return GetFileAttr(FileName, Attr) && (Attr & faReadOnly);
}

bool CheckReadOnlyFile(const String& FileName) {
    if (!IsReadOnlyFile(FileName)) return false;
    ShowErrorFmt(10345, {FileName});
    return true;
}

bool ReplaceFileWithTemp(const String& TempName, const String& FileName) {
    if (IsReadOnlyFile(FileName)) {
        ShowErrorFmt(10345, {FileName});
        return false;
    }
    // The content has to reach the disk before the rename; otherwise a crash could leave the
    // target's name on an incomplete file.
    SyncFile(TempName);
    // One rename replaces the target: there is no moment without it.
    if (std::rename(QFile::encodeName(TempName).constData(), QFile::encodeName(FileName).constData()) != 0) {
        ShowErrorFmt(10345, {FileName});
        // With equal names the removal would delete the target itself.
        if (TempName != FileName) QFile::remove(TempName);
        return false;
    }
    // The rename changes the folder's entry, which syncing the file does not cover.
    SyncFile(QFileInfo(FileName).absolutePath());
    return true;
}

bool RenameToBackup(const String& FileName) {
    if (!Exists(FileName)) return false;
    // The rename replaces an older backup of that name in one step.
    return std::rename(QFile::encodeName(FileName).constData(), QFile::encodeName(BackupFileName(FileName)).constData()) == 0;
}

bool CanReplaceFile(const String& FileName, String* Why) {
    const QFileInfo Target(FileName);
    const QFileInfo Folder(Target.absolutePath());
    // The folder's write bit counts because creating the temporary file and renaming it both
    // change the folder, not the old target. A target that does not exist passes the read-only
    // test.
    const bool Can = !Target.isDir() && !(Exists(FileName) && IsReadOnlyFile(FileName)) && Folder.isDir() &&
                     (Folder.permissions() & QFileDevice::WriteOwner);
    if (!Can && Why) *Why = LoadMessageText(10345, {FileName});
    return Can;
}

TSaveResult SaveFileSafely(const String& FileName, const TSaveWriter& Write, bool KeepBackup, const String& Suffix) {
    String Why;
    if (!CanReplaceFile(FileName, &Why)) return TSaveResult::Failed(Why);
    String Base;
    MakeTempFileName(FileName, Base);
    String Temp = Base + Suffix;
    // Base was free, but Base with the suffix need not be. With ".pdf" the tries are "a.TMP.pdf",
    // "a.TMP1.pdf", "a.TMP2.pdf"; the suffix stays last so that the writer still sees its
    // extension.
    for (int N = 1; Exists(Temp); ++N) Temp = Base + QString::number(N) + Suffix;
    const QByteArray TempPath = QFile::encodeName(Temp), TargetPath = QFile::encodeName(FileName);
    // Every failure after this point returns through Fail, so the temporary file goes with it.
    // Unlinking a file the writer never created does no harm.
    auto Fail = [&](const String& Text) {
        ::unlink(TempPath.constData());
        return TSaveResult::Failed(Text.isEmpty() ? LoadMessageText(10345, {FileName}) : Text);
    };
    try {
        if (!Write(Temp, Why)) return Fail(Why);
    } catch (const Exception& E) {
        return Fail(E.Message());
    } catch (const std::exception& E) {
        return Fail(QString::fromUtf8(E.what()));
    }
    // A writer may answer true without having left a regular file; renaming would then fail or put
    // something else in place.
    if (!QFileInfo(Temp).isFile()) return Fail(Why);
    // Durable before it takes the target's place (a full disk may only show here).
    {
        const int Fd = ::open(TempPath.constData(), O_RDONLY);
        if (Fd < 0 || ::fsync(Fd) != 0) {
            if (Fd >= 0) ::close(Fd);
            return Fail(String());
        }
        ::close(Fd);
    }
    // The backup: a second name of the target's content, made beside it and given the backup name once
    // the new file is in place, so that a failure leaves the older backup too.
    QByteArray Keep;
    // Keep stays empty when no backup is wanted or there is no old file; the later steps test it
    // for that.
    if (KeepBackup && QFileInfo(FileName).isFile()) {
        String KeepName;
        MakeUniqueFileName(FileName, QStringLiteral(".~TM"), KeepName);
        Keep = QFile::encodeName(KeepName);
        // A hard link costs no copying and leaves the target's name in place; where linking fails,
        // a full copy serves instead.
        if (::link(TargetPath.constData(), Keep.constData()) != 0 && !QFile::copy(FileName, KeepName)) {
            ::unlink(Keep.constData());
            return Fail(String());
        }
    }
    // Up to this rename the target and the older backup are untouched, so a failure only has to
    // remove the two extra names.
    if (std::rename(TempPath.constData(), TargetPath.constData()) != 0) {
        if (!Keep.isEmpty()) ::unlink(Keep.constData());
        return Fail(String());
    }
    // The new content is already in place, so a backup that cannot be renamed is dropped and the
    // save still counts as done.
    if (!Keep.isEmpty() &&
        std::rename(Keep.constData(), QFile::encodeName(BackupFileName(FileName)).constData()) != 0)
        ::unlink(Keep.constData());
    SyncFile(QFileInfo(FileName).absolutePath());
    return TSaveResult::Done();
}

bool TellSaveResult(const TSaveResult& Result) {
    if (!Result.Saved) ShowErrorText(Result.Message);
    return Result.Saved;
}

void GetCommonFilesDir(String& Dir) {
    Dir.clear();
    TRegistry R;
    R.SetRootKey(HKEY_LOCAL_MACHINE);
    if (!R.OpenKeyReadOnly(QStringLiteral("SOFTWARE\\Microsoft\\Windows\\CurrentVersion"))) return;
    try {
        // A value that cannot be read ends like a missing key, with an empty Dir.
        Dir = R.ReadString(QStringLiteral("CommonFilesDir"));
    } catch (const ERegistryException&) {
        Dir.clear();
    }
}

Integer GetWindowsPlatform() { return 2; }

// All three values are read although only Count is returned, which leaves the stream at the first
// record.
Integer ReadCollHeader16(TObjectStream& Stream) {
    const SmallInt Count = Stream.ReadSmallInt();
    Stream.ReadSmallInt();  // Limit
    Stream.ReadSmallInt();  // Delta
    return Count;
}

void WriteCollHeader16(TObjectStream& Stream, SmallInt Count, SmallInt ItemSize) {
    Stream.WriteSmallInt(Count);
    Stream.WriteSmallInt(Count);
    Stream.WriteSmallInt(ItemSize);
}

Integer SkipCollection16(TObjectStream& Stream) {
    const SmallInt Count = Stream.ReadSmallInt();
    Stream.ReadSmallInt();  // Limit
    // The cast restores sizes above 32767: a stored 40000 reads as -25536 and becomes 40000 again.
    const Word Delta = Word(Stream.ReadSmallInt());
    // A damaged negative count must not move the reader backwards.
    if (Count > 0) Stream.SetPosition(Stream.GetPosition() + int64_t(Count) * Delta);
    // A negative Count is returned as read, with the stream just behind the header.
    return Count;
}
