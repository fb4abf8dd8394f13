old a.pov
