// The automation driver (being written).
