// Layout files (".kvl"): read with MSXML 6 into plain element trees, kept
// per file, and the objects that layout nodes name in them.
//
// The file format (the host's own):
//
//   <?xml version="1.0" encoding="utf-8"?>
//   <KavioUILayout>
//     <UIObject type="345" name="Container_1" X="0" Y="0" Width="320" Height="200"
//               Background="COLOR:RGB:255,255,255;">
//       <UIObject type="346" name="ScrollView_1" Width="320" Height="200">
//         <UIObject type="345" name="Container_2" Width="300"/>
//       </UIObject>
//     </UIObject>
//   </KavioUILayout>
//
// Each UIObject is one control: `type` its component type (decimal or 0x
// hexadecimal: a host control type or a component id of the control
// module), `name` its name (optional), every other attribute one property,
// named as the host names its generic properties (X, Y, Width, Height,
// Visible, Disabled, Alpha, NodeFlag, NodeFlag2, Background, LayerOption,
// AlwaysOnTop, ItemCaption, Selected, Caption) or as the component's
// self-description names its properties and events. Children nest inside;
// nothing but UIObject elements may stand inside a UIObject.
//
// A layout node is a file, optionally followed by a path of elements from
// the document element down, each "Tag" (the first child of that tag) or
// "Tag?Name" (the first whose name is Name): "Item.kvl" is the file's first
// UIObject, "Item.kvl/KavioUILayout/UIObject?Container_1" the object named
// Container_1 below the document element.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace KavioHost {

struct LayoutElement {
    std::wstring tag;
    std::vector<std::pair<std::wstring, std::wstring>> attributes; // in file order
    std::vector<LayoutElement> children;                          // elements only, in order

    const std::wstring* Attribute(const wchar_t* name) const;
};

class LayoutFiles {
public:
    // Relative files are read from `folder` (default: the folder of the
    // process's executable).
    LayoutFiles();
    void SetFolder(const wchar_t* folder);

    // The UIObject the node names, read from the file once (again when
    // `reload` is set); null with `error` telling why when the node text,
    // the file or the node is not there or not well formed.
    const LayoutElement* Find(const wchar_t* node, bool reload, std::wstring* error);

private:
    std::wstring m_folder;
    std::map<std::wstring, std::unique_ptr<LayoutElement>> m_files; // document elements by full path
};

} // namespace KavioHost
