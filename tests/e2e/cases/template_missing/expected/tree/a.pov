old scene a
