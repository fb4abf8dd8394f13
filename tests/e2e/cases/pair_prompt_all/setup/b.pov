old b.pov
