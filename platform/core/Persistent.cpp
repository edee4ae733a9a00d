/*
 * Supplies the default copying and naming of persistent objects: Assign passes the work to the
 * source's AssignTo, and the error is raised when neither class overrides its side.
 */
#include "Persistent.h"

IMPLEMENT_CLASS(TPersistent, TObject)
IMPLEMENT_CLASS(TFiler, TObject)

void TPersistent::Assign(TPersistent* Source) {
    if (Source) {
        Source->AssignTo(this);
        return;
    }
    AssignError(nullptr);
}

// The roles turn round again here: the error is raised on Dest, so its own ClassName() is the
// target and this object the source.
void TPersistent::AssignTo(TPersistent* Dest) { Dest->AssignError(this); }

void TPersistent::AssignError(TPersistent* Source) {
    const String SourceName = Source ? Source->ClassName() : QStringLiteral("nil");
    throw EConvertError(QStringLiteral("Cannot assign a %1 to a %2").arg(SourceName, ClassName()));
}

void TPersistent::DefineProperties(TFiler*) {}

TPersistent* TPersistent::GetOwner() { return nullptr; }

String TPersistent::GetNamePath() {
    String Result = ClassName();
    if (TPersistent* Owner = GetOwner()) {
        const String S = Owner->GetNamePath();
        // An owner with an empty path adds nothing, not even the dot.
        if (!S.isEmpty()) Result = S + QLatin1Char('.') + Result;
    }
    return Result;
}
