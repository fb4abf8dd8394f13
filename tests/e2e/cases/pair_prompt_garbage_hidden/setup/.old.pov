previous scene
