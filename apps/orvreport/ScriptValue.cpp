#include "ScriptValue.h"

#include <string>

namespace orv::script {

void Value::notASingleValue()
{
    throw EngineError(DISP_E_TYPEMISMATCH, "Type mismatch: an array where a single value is expected");
}

std::vector<Value>& Value::ownItems()
{
    if (array.use_count() > 1)
        array = std::make_shared<std::vector<Value>>(*array);
    return *array;
}

void checkArrayBound(int32_t upperBound)
{
    if (upperBound < -1)
        throw EngineError(kSubscriptOutOfRange, "Subscript out of range: an array's upper bound must be -1 or more");
    if (upperBound >= kLargestArray)
        throw EngineError(kOutOfMemory, "Out of memory: an array holds at most " + std::to_string(kLargestArray)
                                            + " items");
}

} // namespace orv::script
