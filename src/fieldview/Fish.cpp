#include "fieldview/Fish.h"

Fish::Fish(const std::string& kind) : kindName(kind) {}

Fish::~Fish() = default;
