// The reference text of Data's commands (docs/COMMANDS.md).
#include "core/registry/ClassIds.h"
#include "core/registry/CommandDoc.h"
#include "core/registry/CommandRegistry.h"
#include "core/script/Data.h"

namespace tge {
namespace {

// Each row ties a command id to its reference sentence and, for properties, the values it takes
// and its default.
constexpr CommandDoc kDataDocs[] = {
    {Data::kSetEnableOnDataChangeEvent, "On: every change of a value by name runs the Data's stored script that has the value's name.", "on or off; default off"},
    {Data::kAddData, "Adds a value (a Float named \"Float\") and selects it; DataName and DataType then set it. Past the memory budget the value is refused, said once."},
    {Data::kSetDataList, "Selects value number n (from 0) for DataName and DataType."},
    {Data::kGetDataList, "Lists the values' names (code only)."},
    {Data::kDeleteData, "Removes the selected value and selects the first one left."},
    {Data::kSetDataName, "The selected value's name, by which the commands below find it.", "text; default the type's name"},
    {Data::kSetDataType, "The selected value's type (a value-type id when set; read back as the position in the list below); setting it renames the value after the type.", "value-type id; default 3 (Float)"},
    {Data::kSetDataFloat, "A Float value, found by its name; nothing when no value has the name.", "number; default 0"},
    {Data::kAddDataFloat, "Adds to a Float value."},
    {Data::kSetDataUInt, "A whole-number value, found by its name; a negative number stores 0.", "0 and up, kept within; default 0"},
    {Data::kAddDataUInt, "Adds to (or, negative, takes from) a whole-number value; it never goes below 0."},
    {Data::kSetDataColor, "A Color value, found by its name.", "colour; default 0, 0, 0, 0"},
    {Data::kSetDataColorR, "The red part of a Color value.", "0 to 1; default 0"},
    {Data::kSetDataColorG, "The green part of a Color value.", "0 to 1; default 0"},
    {Data::kSetDataColorB, "The blue part of a Color value.", "0 to 1; default 0"},
};

// DataType reads back a position in GetDataType's list while it is set by value-type id; these
// rows list each position beside the id that sets it, in the order of kTypeListOrder in Data.cpp.
constexpr ValueDoc kDataValues[] = {
    {Data::kSetDataType, "0", "Float (read back; set 3)"},
    {Data::kSetDataType, "1", "Bool (read back; set 4)"},
    {Data::kSetDataType, "2", "Dword (read back; set 2)"},
    {Data::kSetDataType, "3", "Int (read back; set 1)"},
    {Data::kSetDataType, "4", "Vector3 (read back; set 7)"},
    {Data::kSetDataType, "5", "Vector4 (read back; set 8)"},
    {Data::kSetDataType, "6", "Quaternion (read back; set 9)"},
    {Data::kSetDataType, "7", "Color (read back; set 11)"},
};

// Joins the class, its base, the descriptions and both tables into the one record the registry
// takes.
constexpr TypeDoc kDataType = {
    .classId = kClassData,
    .baseClassId = kClassObject,
    .about = "A list of named values (counters, switches, colours) that scripts set, add to and read by name: a "
             "game's score, keys found, a door's state. Values are made by index (AddData, then DataType, then "
             "DataName: setting DataType renames the value after its type, so name it last) and then used by name.",
    .initialize = "Nothing.",
    .events = "None; with EnableOnDataChangeEvent a change runs the script named after the value.",
    .commands = kDataDocs,
    .values = kDataValues,
};

}  // namespace

// RegisterDataCommands passes this function to the registry together with Data's command table.
void DescribeData() { BuildCommandRegistry().Describe(kDataType); }

}  // namespace tge
