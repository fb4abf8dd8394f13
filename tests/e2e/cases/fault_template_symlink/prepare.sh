ln -s scene.pov look.pov
