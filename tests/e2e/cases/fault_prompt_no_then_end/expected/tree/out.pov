old scene
