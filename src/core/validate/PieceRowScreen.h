#pragma once

namespace brn {

class Connection;

// Whether any 3.1+ piece row of the inventory must be read one by one by the validation:
// a row that the piece checks would list (CheckPieceRow, CheckPieceRanges), or that holds
// a Null or a diameter or length that is no number. SQLite looks at every row itself, so
// the rows' 42 values are not handed out one by one, which costs more than the checks.
// False is certain; true only means "read them". Whether a row's plot exists is not
// judged here. Throws brn::Error when the rows cannot be read.
bool AnyPieceRowToRead(const Connection &inventory, bool lengthsEntered);

}
