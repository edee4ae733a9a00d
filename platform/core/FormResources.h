#pragma once
// Form resources: the text that describes a form's or data module's components, and its reader and
// writer.
//
// Format (UTF-8 text, the layout of the class library's text form files):
//
//     object DM_Cat: TDM_Cat                  one object per component; `object Name: TClass`
//       Tag = 5                               integer ($hex allowed), negative with '-'
//       Caption = 'Zaw'#243'r '#39'A'#39      string: quoted parts ('' inside for '), #nnn characters,
//         + ' kulowy'                           `+` joins parts across lines
//       Factor = 1.5E-3                       float, '.' always (an 's', 'c' or 'd' suffix is accepted)
//       Visible = False                       True / False
//       Align = alTop                         identifier: enumeration value, integer constant (clBtnFace),
//       LookUp = DM_Other.LU_Types            component reference (Name or Module.Name), method name
//       Options = [foA, foC]                  set
//       Font.Name = 'Tahoma'                  dotted path into an owned sub-object
//       Items.Strings = (                     list of values (string lists, DefineProperties data)
//         'one'
//         'two')
//       Columns = <                           collection
//         item
//           Width = 10
//         end>
//       Data = {0A0B0C}                       binary data in hex
//       OnChange = ChangeHandler              event bound to a published method of the form/module
//       object R_Item: TQVDBRecord            nested component (its Reader->Parent() is the outer one)
//       end
//     end
//
// `inherited Name: TClass` changes a component that an ancestor class's resource created (form
// inheritance); `inline` places a frame. Names of properties, values, classes and methods ignore case.
//
// Where resources live: every *.dfm file beside a library's sources is compiled in under :/<library>/
// (and test .dfm files under :/tests/). A class finds its resource by its class name: the index covers
// every .dfm in the resource system and keys each by the class named in its first line, so the file name
// is free (FCatRadItem.dfm holds `object F_CatRadItem: TF_CatRadItem`). Reading a class's resource
// (InitInheritedComponent) reads the resources of its ancestors first, down to the class itself.
#include "Component.h"
#include "Filer.h"

#include <memory>
#include <vector>

enum TFormObjectKind { fkObject, fkInherited, fkInline };

// One `object ... end` block.
struct TFormObject {
    TFormObjectKind Kind = fkObject;
    String Name;
    String ClassName;
    int Position = -1;  // `object Name: TClass [n]`
    std::vector<TFormProperty> Properties;
    std::vector<TFormObject> Children;
    int Line = 0;
};

// ---- Text ----

// Parses the text of a form resource; raises EReadError naming the line for a syntax error.
TFormObject ParseFormText(const String& Text);
// The text of an object tree (two spaces of indentation per level, lines ended with "\n").
String FormObjectToText(const TFormObject& Object);
// A single value as it would appear after "Name = " at the given indentation.
String FormValueToText(const TFormValue& Value, int Indent = 0);

// ---- Resources by class name ----

// The resource path of ClassName's form resource, empty when there is none.
String FindFormResource(const String& ClassName);
// Every file compiled into the program under ":/" (forms, string tables, pictures), without Qt's own
// resources, which are many and never the program's: the resource indexes walk this. Walked once (again
// after RescanFormResources).
QStringList ApplicationResourceFiles();
// The bytes of a file: a compiled-in one (":/...") straight from its registered data, not copied when it
// is stored uncompressed, else read from disk; a null array when there is no such file. A file of the
// walk above is looked up in the resource system once, when first read; the bytes stay valid while its
// resource is registered (the program's are from its start to its end).
QByteArray ResourceFileBytes(const QString& Path);
// The extension of a file name in lower case: its last three characters after a dot, when they are
// ASCII ("A.DFM" -> "dfm"); false for a name that does not end so.
bool FileExtension(QStringView Name, char (&Ext)[3]);
// A resource's name in upper case, as the resource indexes key names: ASCII at once, a name with other
// characters through QString::toUpper.
QString ResourceNameKey(QStringView Name);
// The class the first line of a form text names ("object Name: TClass", "inherited", "inline"), as
// written; empty when the first line that is not blank names none. The form index keys files by it.
String FormResourceClass(QByteArrayView Text);
// The text of ClassName's form resource; a null string when there is none.
String FormResourceText(const String& ClassName);
// Names the resource of a class explicitly (a path in the Qt resource system or a file name).
void RegisterFormResource(const String& ClassName, const String& Path);
// Forgets the index of resources, the list of files and what was read of them (after resources are
// registered or unregistered at run time).
void RescanFormResources();

// ---- Reading ----

// Reads the resources of Instance's class and of its ancestors up to, not including, RootAncestor into
// Instance (ancestors first), resolves component references and calls Loaded on every component read.
// Returns false when none of those classes has a resource. Used by forms and data modules from their
// AfterConstruction: `if (!InitInheritedComponent(this, TDataModule::StaticClass())) throw EResNotFound`.
bool InitInheritedComponent(TComponent* Instance, TClass RootAncestor);

// Reads a form text into Instance (or, when Instance is nullptr, into a new component of the class the
// text names, created with Owner). References and Loaded as above. Returns the component read.
TComponent* ReadComponentFromText(const String& Text, TComponent* Instance, TComponent* Owner = nullptr);

// ---- Writing ----

// The text of Root and its children (GetChildren). With Ancestor (an instance of Root's ancestor class
// as its resources make it), Root and the components the ancestor has are written as `inherited` with
// only what differs from the ancestor.
String WriteComponentToText(TComponent* Root, TComponent* Ancestor = nullptr);
// The text of the resource of Root's own class: written against a fresh instance of the parent class
// when an ancestor class has a resource, else as WriteComponentToText(Root).
String WriteComponentResText(TComponent* Root);

// ---- Forms and data modules of the process (Screen.Forms / Screen.DataModules) ----

// Forms and data modules register themselves while they exist; references from a form resource to
// "Module.Component" look them up by Name (ignoring case).
void RegisterGlobalRoot(TComponent* Root);
void UnregisterGlobalRoot(TComponent* Root);
std::vector<TComponent*> GlobalRoots();
TComponent* FindGlobalComponent(QStringView Name);
// Resolves a reference as form loading does: "Name" is a component of LookupRoot (or LookupRoot itself,
// or a registered form or data module), "Module.Name[.Name...]" starts at a form or data module (or a
// component of LookupRoot). nullptr when not found.
TComponent* FindReferencedComponent(TComponent* LookupRoot, QStringView Path);

// References that could not be resolved when their form was read wait for the form or data module they
// name; this is how many are waiting (for tests and diagnostics).
int PendingFixupCount();
// Drops the waiting references of an object that is being freed and takes a freed form or data module
// off the list (the destructors of TComponent and TCollectionItem call it).
void ForgetFixups(TPersistent* Object);
