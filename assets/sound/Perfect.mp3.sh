# Praise voice after a finished step: "Perfect!"
render() {
  praise "$1" "Perfect!"
}
