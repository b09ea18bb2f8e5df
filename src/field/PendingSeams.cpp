// Operations that the messages and the level end call, whose owners build them beside
// this code. Each body here stands in until its owner's file holds the real one.
#include "field/GameField.h"
