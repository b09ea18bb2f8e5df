#pragma once
// A stand-in: the fieldview sources beside it include it in every spelling.
